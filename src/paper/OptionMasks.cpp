/*
 * Converts between stored answer masks and the options a window shows checked or ticked, for
 * single choice, multiple choice and true/false; shownAnswerMask picks the conversion by type.
 */
#include "OptionMasks.h"

#include <cmath>

namespace paper {

int exactSingleOption(int mask)
{
    for (int k = 0; k < 4; ++k)
        if (mask == 1 << k)
            return k;
    return -1;
}

int nearestSingleOption(int mask)
{
    // Rounds log2 of the mask: 3 gives about 1.58, rounded to 2, option C; 12 gives about 3.58,
    // rounded to 4, which is out of range, so -1.
    const int k = mask == 0 ? -1 : int(std::lround(std::log2(double(mask))));
    return k >= 0 && k < 4 ? k : -1;
}

quint8 singleChoiceMask(int option)
{
    return quint8(1 << option);
}

std::array<bool, 5> multipleChoiceTicks(int mask)
{
    std::array<bool, 5> ticked{};
    int remaining = mask;
    // Takes bits from E down, subtracting each: 13 ticks A, C and D; a mask of 32 or more ticks
    // all five.
    for (int k = 4; k >= 0; --k) {
        ticked[k] = remaining >= (1 << k);
        if (ticked[k])
            remaining -= 1 << k;
    }
    return ticked;
}

quint8 multipleChoiceMask(const std::array<bool, 5>& ticked)
{
    int mask = 0;
    for (int k = 0; k < 5; ++k)
        if (ticked[k])
            mask += 1 << k;
    return quint8(mask);
}

int trueFalseOption(int mask, bool strict)
{
    if (mask == 1)
        return 0;
    // When strict is false, any non-zero mask other than 1, such as 3, reads as false.
    if (mask != 0 && (!strict || mask == 2))
        return 1;
    return -1;
}

quint8 trueFalseMask(int option)
{
    return quint8(option + 1);
}

std::optional<quint8> shownAnswerMask(QuestionType type, const ShownChoice& shown)
{
    switch (type) {
    case QuestionType::SingleChoice:
        if (shown.checked >= 0)
            return singleChoiceMask(shown.checked);
        return std::nullopt;
    case QuestionType::MultipleChoice:
        return multipleChoiceMask(shown.ticked);
    case QuestionType::TrueFalse:
        if (shown.checked >= 0)
            return trueFalseMask(shown.checked);
        return std::nullopt;
    case QuestionType::FillIn:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace paper
