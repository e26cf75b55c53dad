/*
 * Checks LUMBRIX_REQUIRE_SERVICES on each call: unset, empty or "0" means no, other text yes.
 */
#include "common/RequiredServices.h"

#include <cstdlib>
#include <cstring>

namespace lumbrix::test
{
    bool servicesAreRequired()
    {
        const auto* value = std::getenv ("LUMBRIX_REQUIRE_SERVICES");
        return value != nullptr && *value != 0 && std::strcmp (value, "0") != 0;
    }
}
