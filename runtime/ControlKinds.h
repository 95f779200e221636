// The control kinds that windows may create.
//
// WindowOpen creates one control for each record of the window structure whose
// kind is installed and silently leaves out every other record. Installing a
// kind that is already installed changes nothing.
#pragma once

void InstallStringControlFactory();
void InstallImageControlFactory();
void InstallEntryControlFactory();
void InstallButtonControlFactory();
void InstallListControlFactory();
