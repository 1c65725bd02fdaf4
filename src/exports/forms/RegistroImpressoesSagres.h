#pragma once
// The SAGRES tab's two delivery prints, hooked into the execution screen
// (impressaoConferenciaCvdSagres, impressaoCheckListContasSagres): the
// CVD conference sheet of the managing units the pick dialog returns, and
// the bank accounts' check list, each previewed over the screen.
namespace tavrin {

void registrarImpressoesSagres();

} // namespace tavrin
