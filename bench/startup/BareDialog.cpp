// The anchors of the start-up and press benchmarks: a bare Qt dialog with the
// same controls as qel's window, and one SQLCipher key derivation over the
// data file named by BENCH_DATA_FILE (password in QEL_OWNER_PASSWORD).
// BENCH_ANCHOR chooses what runs: "dialog" the dialog alone, "derive" the
// derivation alone, "check" the derivation and the check of every page that
// qel's first open makes, anything else the dialog with the derivation made
// after the application's start, one after the other. The dialog reports
// through the same probe as qel (BenchProbe.cpp); the derivation alone reports
// "shown 0" when it is done, so that all are timed alike.
#include <sqlite3.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void DeriveKeyOnce(bool check) {
  const char* file = std::getenv("BENCH_DATA_FILE");
  const char* password = std::getenv("QEL_OWNER_PASSWORD");
  if (file == nullptr || password == nullptr) return;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    const std::string key = "PRAGMA key = '" + std::string(password) + "'";
    sqlite3_exec(db, key.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (check) sqlite3_exec(db, "PRAGMA quick_check(1)", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
}

bool AnchorIs(const char* name) {
  const char* anchor = std::getenv("BENCH_ANCHOR");
  return anchor != nullptr && std::strcmp(anchor, name) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (AnchorIs("derive") || AnchorIs("check")) {
    DeriveKeyOnce(AnchorIs("check"));
    std::printf("shown 0\n");
    std::fflush(stdout);
    _exit(0);
  }
  QApplication app(argc, argv);
  if (!AnchorIs("dialog")) DeriveKeyOnce(false);
  QDialog dialog;
  dialog.setWindowTitle("Tessaline");
  dialog.setFont(QFont("Arial", 8));
  dialog.setFixedSize(302, 195);
  auto label = [&](const char* text, int x, int y) {
    auto* l = new QLabel(text, &dialog);
    l->move(x, y);
  };
  label("Quendrel  Demo", 94, 2);
  auto* image = new QLabel(&dialog);
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::darkBlue);
  image->setPixmap(pixmap);
  image->setGeometry(16, 24, 37, 34);
  label("Card Type :", 82, 23);
  auto* list = new QComboBox(&dialog);
  list->setGeometry(142, 23, 153, 16);
  list->addItems({"Visa", "Mastercard", "American Express"});
  list->setMaxVisibleItems(5);
  label("Card Number :", 69, 47);
  auto* entry = new QLineEdit(&dialog);
  entry->setMaxLength(20);
  entry->setGeometry(142, 47, 151, 16);
  auto* button = new QPushButton("Validate", &dialog);
  button->setAutoDefault(false);
  button->setGeometry(181, 72, 67, 23);
  for (int i = 0; i < 7; ++i) label("A line of acknowledgement and contact text", 10, 99 + 14 * i);
  // The same box as qel shows: owned by the active window, modal to it, with
  // the exclamation icon and one OK button as the default.
  QObject::connect(button, &QPushButton::clicked, &dialog, [&] {
    QMessageBox box(&dialog);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle("Verified");
    box.setTextFormat(Qt::PlainText);
    box.setText("Valid CC Number");
    box.setWindowModality(Qt::WindowModal);
    box.setDefaultButton(box.addButton("OK", QMessageBox::AcceptRole));
    box.exec();
  });
  dialog.show();
  return app.exec();
}
