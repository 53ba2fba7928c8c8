#pragma once

#include <QString>
#include <expected>

namespace base {

// What went wrong with an operation that can fail in normal use, in words a user can read:
// `message` is one line of Chinese naming the file, row or question; `detail` holds the technical
// text (engine message, path) for a second line under "详细信息" or the log.
struct Error
{
    enum class Kind {
        BadInput, // what the user typed or the file holds breaks a rule
        Busy,     // another program holds the file (locked, in use)
        Conflict, // another writer changed what this write was based on
        Io,       // a file cannot be read or written (missing, full disk, no right)
        Internal  // anything else
    };

    Kind kind = Kind::Internal;
    QString message;
    QString detail;

    // The message, and the detail on a second line when there is one.
    QString text() const;
};

// The result of an operation that can fail in normal use: the value, or the error.
template <typename T = void>
using Result = std::expected<T, Error>;

// `return base::fail(Error::Kind::BadInput, "…");` from a function returning Result<T>.
inline std::unexpected<Error> fail(Error::Kind kind, QString message, QString detail = {})
{
    return std::unexpected<Error>(Error{kind, std::move(message), std::move(detail)});
}

inline std::unexpected<Error> fail(Error error)
{
    return std::unexpected<Error>(std::move(error));
}

} // namespace base
