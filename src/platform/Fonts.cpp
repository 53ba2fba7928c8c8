/*
 * Sets up the program's Chinese look: the default font, two font-name substitutions, the default
 * locale and Qt's own zh_CN translation. pointFont() builds on the application font, so the fonts
 * it returns carry the CJK family only once setUpChineseInterface() has run.
 */
#include "Fonts.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

const char* const kCjkSansFamily = "Noto Sans CJK SC";

void setUpChineseInterface(QApplication& app)
{
    // Widgets that ask for either of these family names are drawn with the CJK family instead.
    QFont::insertSubstitution(QStringLiteral("黑体"), QString::fromLatin1(kCjkSansFamily));
    QFont::insertSubstitution(QStringLiteral("宋体"), QString::fromLatin1(kCjkSansFamily));
    QFont base(QString::fromLatin1(kCjkSansFamily));
    base.setPointSizeF(10.5);
    app.setFont(base);

    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* qtbase = new QTranslator(&app);
    // The translator is parented to the application so that it lives as long as the application
    // does. When the file cannot be loaded, nothing is installed and the standard buttons keep
    // Qt's untranslated text.
    if (qtbase->load(QStringLiteral("qtbase_zh_CN"), dir))
        app.installTranslator(qtbase);
}

QFont pointFont(double points, Weight weight)
{
    // Starting from the application font keeps whatever family setUpChineseInterface() installed,
    // and changes only the size and weight.
    QFont font = QApplication::font();
    font.setPointSizeF(points);
    font.setBold(weight == Weight::Bold);
    return font;
}

} // namespace platform
