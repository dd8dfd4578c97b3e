#pragma once

#include "services/Error.h"

#include <optional>
#include <string_view>

namespace tw
{

// The outcome a platform-service callback carries: success, or failure with its Error.
class Result
{
public:
    // Success.
    Result() = default;
    // Failure with `error`.
    explicit Result(tw::Error error) : m_error(std::move(error)) {}
    // From a platform layer's report: empty error data is success, anything else a failure with
    // the Error parsed from it.
    static Result FromErrorData(std::string_view errorData);

    // The error, or null on success. Valid as long as the Result.
    const tw::Error* Error() const { return m_error ? &*m_error : nullptr; }
    bool HasError() const { return m_error.has_value(); }
    bool IsFailed() const { return HasError(); }
    bool IsSucceeded() const { return !HasError(); }

private:
    std::optional<tw::Error> m_error;
};

} // namespace tw
