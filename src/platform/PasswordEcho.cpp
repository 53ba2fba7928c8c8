#include "PasswordEcho.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

namespace platform {

namespace {

// The application's style, with `*` as the password character.
class StarEchoStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* starEchoStyle()
{
    // One style for every such box, living as long as the application, so that no box outlives
    // the style it draws with.
    static QPointer<QStyle> style;
    if (!style) {
        style = new StarEchoStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void echoStars(QLineEdit* edit)
{
    edit->setStyle(starEchoStyle());
    edit->setEchoMode(QLineEdit::Password);
}

} // namespace platform
