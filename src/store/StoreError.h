#pragma once

#include "base/Error.h"

#include <QString>
#include <stdexcept>

namespace store {

// A failure of the database layer or of a command working on a bank, carrying a base::Error: a
// Chinese message that can be shown to the user as it stands (it names the file and the problem)
// and the kind that lets a caller tell a locked file or a full disk from a refused change.
// It is thrown inside the store and the tools only; window code catches it at its slot boundary.
class StoreError : public std::runtime_error
{
public:
    explicit StoreError(base::Error error)
        : std::runtime_error(error.message.toStdString()), m_error(std::move(error))
    {
    }
    StoreError(base::Error::Kind kind, const QString& message, const QString& detail = {})
        : StoreError(base::Error{kind, message, detail})
    {
    }
    explicit StoreError(const QString& message) : StoreError(base::Error::Kind::Internal, message)
    {
    }

    const QString& message() const { return m_error.message; }
    base::Error::Kind kind() const { return m_error.kind; }
    const base::Error& error() const { return m_error; }

private:
    base::Error m_error;
};

} // namespace store
