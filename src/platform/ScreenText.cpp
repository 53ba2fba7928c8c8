#include "ScreenText.h"

#include <QLabel>
#include <QVariant>

namespace platform {

namespace {
constexpr char kCaptionProperty[] = "orlivaneCaption";
}

QString toScreen(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void setCaption(QLabel* label, const QString& text)
{
    label->setProperty(kCaptionProperty, text);
    // Typed names and configured titles are shown as they stand, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(toScreen(text));
}

QString caption(const QWidget* widget)
{
    const QVariant v = widget->property(kCaptionProperty);
    auto* label = qobject_cast<const QLabel*>(widget);
    if (!label)
        return v.toString();
    // A label whose text was set directly since is read as it stands.
    if (v.isValid() && toScreen(v.toString()) == label->text())
        return v.toString();
    return label->text();
}

} // namespace platform
