#include "import/helper/AssociatedParameterHelper.h"

namespace helper {

AssociatedParameterHelper* AssociatedParameterHelper::Get() {
    static AssociatedParameterHelper s_helper;
    return &s_helper;
}

}  // namespace helper
