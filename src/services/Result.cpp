/*
 * Turns a platform layer's error string into a success or failure value.
 */
#include "services/Result.h"

namespace tw
{

Result Result::FromErrorData(std::string_view errorData)
{
    return errorData.empty() ? Result() : Result(tw::Error(errorData));
}

} // namespace tw
