#pragma once
// The one layout of the table listings: the listing's title, a framed row
// of headings and one line per row, numbered "n/N" pages.
//
//   TQr_Rel_Tabela r(*opcoesTabelas()[1].listagem);  r.setRows(consultaListagem(...));
#include "registries/TabelasSistema.h"
#include "report/PageFrame.h"

namespace tavrin {

class TQr_Rel_Tabela : public report::FramedReport {
public:
    explicit TQr_Rel_Tabela(const ListagemTabela& listagem);
    const ListagemTabela listagem;
};

} // namespace tavrin
