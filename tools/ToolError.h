#pragma once

#include "store/StoreError.h"

// The tool's refusals are store::StoreError like every other failure; this name is kept only for
// the command dispatcher until it throws store::StoreError itself.
class ToolError : public store::StoreError
{
public:
    explicit ToolError(const QString& message)
        : store::StoreError(base::Error::Kind::BadInput, message)
    {
    }
};
