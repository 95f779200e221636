/*
 * Passes texts and rows between the runtime's byte strings and the Qt widgets, converting each on
 * the way.
 */
#include "runtime/qt/QtControls.h"

#include <QAbstractItemView>

#include "runtime/qt/QtText.h"

void QtEntryView::ShowText(std::string_view text) {
  widget_->setText(QStringFromText(text));
}

std::string QtEntryView::TypedText() const {
  return TextFromQString(widget_->text());
}

void QtListView::ShowRows(const std::vector<std::string>& rows) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (const std::string& row : rows) items.append(QStringFromText(row));
  widget_->clear();
  widget_->addItems(items);
  // Adding rows to an empty combo box makes Qt choose the first; this leaves none chosen.
  widget_->setCurrentIndex(-1);
}

void QtListView::ShowChoice(int row) {
  // Rows count from 1 and Qt's from 0, so row 0 becomes -1, no choice.
  widget_->setCurrentIndex(row - 1);
}

void QtListView::ShowScrollBar(bool on) {
  widget_->view()->setVerticalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
