// The conversions between QString and the runtime's texts: UTF-8 both ways.
#include "runtime/qt/QtText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Characters of 1 to 4 bytes come back as they went, trailing blanks cut.
TEST(QtTextTest, TextsGoToQtAndBackUnchanged) {
  const struct {
    std::string_view text;
    QString shown;
  } cases[] = {
      {"Visa", QStringLiteral("Visa")},
      {"Carte Bancaire \u00e9", QStringLiteral("Carte Bancaire \u00e9")},
      {"4\u20ac1", QStringLiteral("4\u20ac1")},
      {"\U0001F600 \u00e9\u20ac  ", QStringLiteral("\U0001F600 \u00e9\u20ac")},
      {" lead", QStringLiteral(" lead")},
      {"   ", QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    const QString shown = QStringFromText(c.text);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(TextFromQString(shown), TextClip(c.text));
  }
  EXPECT_EQ(QStringFromUtf8("a  "), QStringLiteral("a  "));  // a name keeps its blanks
}

// Each byte that is no part of a UTF-8 character shows as one replacement
// character; the rest of the text shows as it is.
TEST(QtTextTest, BytesThatAreNotUtf8ShowAsReplacementCharacters) {
  const struct {
    std::string_view text;
    QString shown;
  } cases[] = {
      {"C\xff"
       "A",
       QStringLiteral("C\ufffdA")},
      {"Carte Bancaire \xe9", QStringLiteral("Carte Bancaire \ufffd")},  // Latin-1
      {"a\xe2\x82", QStringLiteral("a\ufffd\ufffd")},                    // cut short
      {"\x80\x80"
       "b",
       QStringLiteral("\ufffd\ufffdb")},
      {"\xc0\x80", QStringLiteral("\ufffd\ufffd")},  // an overlong form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QStringFromText(c.text), c.shown) << c.text;
  }
  QString half;
  half.append(QChar(0xd83d));
  half.append(QLatin1Char('a'));
  EXPECT_EQ(TextFromQString(half), "?a");
}

TEST(QtTextTest, CutKeepsWholeCharactersOnly) {
  const struct {
    QString string;
    size_t size;
    QString kept;
  } cases[] = {
      {QStringLiteral("abc"), 2, QStringLiteral("ab")},
      {QStringLiteral("a\u00e9"), 2, QStringLiteral("a")},
      {QStringLiteral("a\u20ac"), 3, QStringLiteral("a")},
      {QStringLiteral("a\U0001F600"), 4, QStringLiteral("a")},
      {QStringLiteral("a\U0001F600"), 5, QStringLiteral("a\U0001F600")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QStringCut(c.string, c.size), c.kept) << c.size;
  }
}

}  // namespace
