#pragma once
// The table hub's declarations: the twenty-one tables it lists, the registry
// window each opens, and the ten table listings (title, query, headings and
// columns) printed by the one listing layout TQr_Rel_Tabela.
//
//   const auto opcoes = opcoesTabelas();
//   if (const auto& l = opcoes[0].listagem) { TQr_Rel_Tabela r(*l); r.setRows(consultaListagem(banco, *l, vr, vf)); }
#include "report/RowSource.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

struct ColunaListagem {
    QString titulo;     // heading
    QString coluna;     // column of the query
    double largura = 0; // mm
    QString mascara;    // edit mask of the code ("9.9.99.99.99.99"), none when empty
};

struct ListagemTabela {
    QString classe;        // the listing's layout name ("TQr_Rel_Orgao")
    QString titulo;        // title printed
    QString legendaJanela; // caption of its preview window
    QString sql;           // :versaoReceita and :versaoFonte bound when present
    bool paisagem = false;
    QString linhaSistema = QStringLiteral("Sistema de Planejamento do Plano Plurianual");
    std::vector<ColunaListagem> colunas;
};

struct OpcaoTabela {
    int numero;
    QString texto;                          // option text
    QString registro;                       // registry window class
    std::optional<ListagemTabela> listagem; // none: prints and shows nothing
};

std::vector<OpcaoTabela> opcoesTabelas();

// The rows of a listing, as its layout prints them.
std::shared_ptr<report::MemoryRowSource> consultaListagem(db::Database& banco, const ListagemTabela& listagem,
                                                          const QString& versaoReceita, const QString& versaoFonte);

} // namespace tavrin
