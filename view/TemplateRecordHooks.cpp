#include "view/TemplateRecordHooks.h"

TemplateRecordHooks& GetTemplateRecordHooks()
{
    static TemplateRecordHooks hooks;
    return hooks;
}
