/*
 * Starts from a record of defaults and either returns it as it is or switches every field to its
 * modern value.
 */
#include "format/reading_rules.h"

ReadingRules readingRules(Reading reading) {
  ReadingRules rules;
  // The header's defaults are themselves the classic values, so a field added there with another
  // default would change classic pages too; any reading but classic goes on to the settings below.
  if (reading == Reading::classic) return rules;
  rules.html5Characters = true;
  rules.idsAreAnchors = true;
  rules.anchorNames = AnchorNames::whole;
  rules.hrefsDecoded = true;
  rules.linkEndGluedToText = true;
  rules.linkTextTrimmed = true;
  rules.imagesGiveAltText = true;
  rules.superscriptsMarked = true;
  rules.emptyLinksDropped = true;
  rules.quotesIndented = true;
  rules.cellsStayApart = true;
  rules.ruleEndsBlock = true;
  rules.blockElementsEndLine = true;
  rules.blockKeepsItemMarker = true;
  rules.listsCountAsTypeSays = true;
  rules.preformattedAsShown = true;
  rules.gapAfterBlocks = true;
  rules.emptyLinesCollapse = true;
  rules.listSpacing = ListSpacing::byBlocks;
  rules.simpleListsCompact = true;
  rules.subHeadingsUnderlined = true;
  rules.subHeadingsStayInLists = true;
  rules.codeSetApart = true;
  rules.tableLayout = true;
  rules.bodyTagOptional = true;
  rules.blankTitleKeepsName = true;
  rules.textKeptWhole = true;
  return rules;
}
