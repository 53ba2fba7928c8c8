#include "PaperAssembly.h"

#include "paper/PaperSupply.h"
#include "paper/PaperTotal.h"
#include "paper/QuestionIds.h"
#include "store/SharedState.h"
#include "store/StoreError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>

namespace {

using paper::TypeBlock;

// Why the bank cannot supply the paper, or nothing when it can.
std::optional<QString> refusal(const store::SharedState& s, const std::array<TypeBlock, 4>& blocks)
{
    if (!s.cnBank || !s.rsSubjects.isOpen())
        return QStringLiteral("题库没有打开，无法组卷。");
    for (const TypeBlock& b : blocks)
        if (b.asked < 0)
            return QStringLiteral("试卷设置中的%1数目（%2）不对，无法组卷。")
                .arg(paper::typeTitle(b.type))
                .arg(b.asked);
    paper::PerType asked{};
    paper::PerType held{};
    for (int t = 0; t < 4; ++t) {
        asked[t] = blocks[t].asked;
        held[t] = blocks[t].held;
    }
    if (const auto total = paper::checkPaperTotal(asked); !total)
        return QStringLiteral("试卷设置中%1，无法组卷。").arg(total.error().message);
    return paper::supplyProblem(asked, held);
}

// Records the question at the current record of rsSubjects in one slot of the paper.
void takeQuestion(store::SharedState& s, int slot, paper::QuestionType type, int sequence,
                  int keyOrdinal)
{
    s.QuestionIds[slot] = paper::questionId(type, sequence);
    s.AnswerKeys[slot] = s.rsSubjects.text(keyOrdinal);
}

int requiredOrdinal(const store::Recordset& rs, const QString& name)
{
    const int ordinal = rs.ordinalOf(name);
    if (ordinal < 0)
        throw store::StoreError(
            QStringLiteral("题库的数据表“%1”没有字段“%2”。").arg(rs.table(), name));
    return ordinal;
}

// Fixed paper P: per type, the run of n questions whose sequence numbers end at
// e = (P × n) mod N (N when that is 0), counted cyclically through the block and taken in
// ascending sequence number.
void assembleFixed(store::SharedState& s, const std::array<TypeBlock, 4>& blocks, qint32 paper)
{
    store::Recordset& rs = s.rsSubjects;
    const int key = requiredOrdinal(rs, QStringLiteral("SubjectKey"));
    for (const TypeBlock& b : blocks) {
        if (b.type != paper::QuestionType::SingleChoice && b.held == 0)
            continue;
        const int n = b.asked;
        const int N = b.held;
        // The mathematical remainder, so that the run stays inside the block for any P.
        const int c = int(((qint64(paper) * n) % N + N) % N);
        const int e = c == 0 ? N : c;
        for (int k = 0; k < n; ++k) {
            int sequence;
            if (c != 0 && c < n) // the run wraps: 1 to c first, then the end of the block
                sequence = k < c ? k + 1 : N - (n - c) + 1 + (k - c);
            else
                sequence = e - n + 1 + k;
            rs.setAbsolutePosition(b.offset + sequence);
            takeQuestion(s, b.firstSlot + k, b.type, sequence, key);
        }
    }
}

// Random paper: clear every mark, then draw each slot from its type's block.
void assembleRandom(store::SharedState& s, const std::array<TypeBlock, 4>& blocks, quint64 seed)
{
    std::mt19937_64 generator(seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    store::Recordset& rs = s.rsSubjects;
    const int key = requiredOrdinal(rs, QStringLiteral("SubjectKey"));
    const int chosen = requiredOrdinal(rs, QStringLiteral("Choosen"));

    // The marks are cleared in one statement that skips the records without one; each new mark
    // is written when the recordset moves off its record, and the one transaction saves a disk
    // sync per write.
    store::Transaction transaction(*s.cnBank);
    rs.assignAll(chosen, false);

    for (const TypeBlock& b : blocks) {
        for (int slot = b.firstSlot; slot < b.firstSlot + b.asked; ++slot) {
            for (;;) {
                const double r = uniform(generator);
                const int drawn = std::min(int(std::floor(b.held * r)), b.held - 1);
                const int position = b.offset + drawn + 1;
                rs.setAbsolutePosition(position);
                if (!rs.value(chosen).toBool()) {
                    takeQuestion(s, slot, b.type, position - b.offset, key);
                    rs.setValue(chosen, true);
                    break;
                }
                // Single and multiple choice draw again; true/false and fill-in give the
                // question up first, so that a later draw may take it again.
                if (b.type == paper::QuestionType::TrueFalse ||
                    b.type == paper::QuestionType::FillIn)
                    rs.setValue(chosen, false);
            }
        }
    }
    rs.update();
    transaction.commit();
}

} // namespace

base::Result<> AssemblePaper(store::SharedState& state, quint64 seed)
{
    const auto blocks = paper::typeBlocks(state.paperConfig.asked(), state.held());
    if (auto why = refusal(state, blocks))
        return base::fail(base::Error::Kind::BadInput, *why);
    const bool random = paper::isRandomPaper(state.PaperIndex, state.paperConfig.ZNo);
    try {
        if (random)
            assembleRandom(state, blocks, seed);
        else
            assembleFixed(state, blocks, state.PaperIndex);
    } catch (const store::StoreError& e) {
        base::Error error{e.kind(),
                          QStringLiteral("组卷时读写题库出错，无法组卷。\r%1").arg(e.message()),
                          e.error().detail};
        if (random) {
            // The marks were rolled back: read the bank again so that the recordset agrees with
            // the file for the next assembly. When even that fails the recordset stays closed,
            // which the next assembly refuses as a bank that is not open, and this box says so.
            try {
                state.rsSubjects.open(*state.cnBank, state.queries.subjects);
            } catch (const store::StoreError& reread) {
                error.message += QStringLiteral("\r题库也无法重新读取：%1").arg(reread.message());
            }
        }
        return base::fail(std::move(error));
    }
    return {};
}
