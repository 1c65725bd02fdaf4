#pragma once
// The mouse wheel turned over a drop-down list the operator has not chosen
// scrolls the window instead of changing the list: a form scrolled with the
// wheel passes over its lists without switching what they hold (a decree's
// law changed without a word). A list with the cursor in it still answers
// to the wheel, and the wheel no longer puts the cursor in a list.
//
// Installed once on the application for every QComboBox, at its start and
// by the first window of the kit that opens.
//
//   instalarRodaSoComFoco();
namespace tavrin {

void instalarRodaSoComFoco();

} // namespace tavrin
