/*
 * Raises the first problem not marked missing, so absent fields alone pass.
 */
#include "engine/storage/Record.h"

namespace engine::detail {

void ThrowFirstWrongField(const FieldProblems& problems) {
  for (const auto& p : problems)
    if (!p.missing) throw JsonError(Format("field '{0}' {1}", p.field, p.text));
}

}  // namespace engine::detail
