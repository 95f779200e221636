// Opening a table's data file ahead of its first open.
//
// The first open of a data file pays for the owner password's key derivation
// and for reading every page of the file once. DriverOpenAhead does that work
// early, on a connection and a thread of its own, while the program goes on;
// the first open of the file then takes the connection over, or waits for the
// attempt to end. Nothing of it shows: the attempt records no error, takes no
// lock that outlasts one of its statements (no sharing lock at all), waits for
// nobody and makes no file. An attempt that fails, or whose file has changed
// when the open comes, is thrown away, and the open does all its work itself,
// with the same results and messages as without it.
#pragma once

#include "driver/Table.h"

// Starts an attempt for the data file of `table`, with the password that the
// table's setting holds now. Nothing is started when the setting holds no
// password of 8 characters, or when an attempt for the file is under way or
// waiting already.
void DriverOpenAhead(const Table& table);

// Ends the attempt for the data file of `table` that no open has taken: waits
// for it and closes its connection. Nothing happens when there is none. A
// halt needs no call: the attempt ends with the process.
void DriverEndAhead(const Table& table);
