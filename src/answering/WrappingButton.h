#pragma once

#include <QCheckBox>
#include <QPainter>
#include <QPen>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

// An option button or check box whose caption wraps onto as many lines as the button's width
// needs, so that a long option text shows whole. The indicator stands before the first line;
// the whole button area takes clicks. heightForWidth() gives the height the caption needs.
template <class Button> class WrappingButton : public Button
{
public:
    using Button::Button;

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        QStyleOptionButton option;
        this->initStyleOption(&option);
        option.rect = QRect(0, 0, width, 1000);
        const QRect text = textArea(option);
        const QRect needed = this->fontMetrics().boundingRect(
            QRect(0, 0, qMax(1, text.width()), 100000), kTextFlags, this->text());
        const int indicator = this->style()->pixelMetric(indicatorHeight(), &option, this);
        return qMax(needed.height(), indicator) + 4;
    }

    QSize sizeHint() const override
    {
        const QSize base = Button::sizeHint();
        return QSize(base.width(), qMax(base.height(), heightForWidth(base.width())));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        this->initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear(); // the style draws the indicator, the caption is drawn below
        painter.drawControl(control(), option);
        painter.setPen(this->palette().color(
            this->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        option.text = caption;
        painter.drawText(textArea(option), kTextFlags, caption);
        // A strong frame round the whole button while it has the keyboard focus, to be seen
        // from a step back by a candidate answering by keyboard.
        if (this->hasFocus()) {
            const int width = qMax(2, this->fontMetrics().height() / 8);
            painter.setPen(QPen(this->palette().color(QPalette::Highlight), width));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(
                this->rect().adjusted(width / 2, width / 2, -(width + 1) / 2, -(width + 1) / 2));
        }
    }

    bool hitButton(const QPoint& position) const override
    {
        return this->rect().contains(position);
    }

private:
    static constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter;

    static constexpr bool isCheckBox() { return std::is_base_of_v<QCheckBox, Button>; }
    static constexpr QStyle::ControlElement control()
    {
        return isCheckBox() ? QStyle::CE_CheckBox : QStyle::CE_RadioButton;
    }
    static constexpr QStyle::PixelMetric indicatorHeight()
    {
        return isCheckBox() ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight;
    }

    // Where the caption goes: right of the indicator, over the button's whole height.
    QRect textArea(const QStyleOptionButton& option) const
    {
        const QRect contents = this->style()->subElementRect(
            isCheckBox() ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option,
            this);
        return QRect(contents.left(), option.rect.top(), option.rect.right() - contents.left(),
                     option.rect.height());
    }
};

using WrappingRadioButton = WrappingButton<QRadioButton>;
using WrappingCheckBox = WrappingButton<QCheckBox>;
