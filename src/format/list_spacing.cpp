/*
 * Tells from the spacing, the item's kind and the depth alone where a list needs empty lines; the
 * functions share no state.
 */
#include "format/list_spacing.h"

bool itemBeginsWithGap(ListSpacing spacing, ListItemKind kind, std::int16_t depth) {
  if (spacing == ListSpacing::byBlocks) return false;
  return kind != ListItemKind::bulleted || depth == 1;
}

bool listBeginsWithGap(ListSpacing spacing, std::int16_t depth) {
  return spacing == ListSpacing::byBlocks && depth == 1;
}

bool listEndsWithGap(ListSpacing spacing, std::int16_t depth) {
  return spacing == ListSpacing::byItems || depth == 1;
}
