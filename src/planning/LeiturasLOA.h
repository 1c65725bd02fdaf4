#pragma once
// What the LOA work-row builders read: the revenue lines and the
// appropriations of the budget year under the print scope, the
// appropriations grouped as the expense statements sum them, and the
// descriptions of the registries the rows print.
#include "core/Currency.h"
#include "planning/EmissaoLOA.h"

#include <QHash>
#include <QString>

#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// A line of TBLOARECEITA (columns of the same names).
struct LinhaReceitaLOA {
    QString CODIGO, FONTE;
    int TIPO_LANC = 0;
    Currency VL_PROPOSTA;
    bool receita() const { return TIPO_LANC == 1; }
};

// An appropriation of TBLOADESPESAS, or a group of them summed (VL_PROPOSTA then holds the sum).
struct LinhaDotacaoLOA {
    QString ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, OV, FS, CONTROLE;
    int ESPECIALIDADE = 0, SEQUENCIA = 0;
    Currency VL_PROPOSTA;
};

// Revenue lines of the year under the scope, by code.
std::vector<LinhaReceitaLOA> lerReceitasLOA(db::Database& banco, const QString& ano, const EscopoLOA& escopo);
// Appropriations of the year under the scope, in the order given (a fixed column list, never typed text).
std::vector<LinhaDotacaoLOA> lerDotacoesLOA(db::Database& banco, const QString& ano, const EscopoLOA& escopo,
                                            const char* ordem);
// Appropriations summed per ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, OV, FS, in the order given.
std::vector<LinhaDotacaoLOA> lerGruposLOA(db::Database& banco, const QString& ano, const EscopoLOA& escopo,
                                          const char* ordem);

// Code -> description of a registry.
using DescricoesLOA = QHash<QString, QString>;
DescricoesLOA descricoesReceita(db::Database& banco, const QString& versaoReceita);
DescricoesLOA descricoesNatureza(db::Database& banco);
// The sources in use (ATIVA 'S' or 'T') of the version, in code order as a list of (code, description).
std::vector<std::pair<QString, QString>> fontesAtivas(db::Database& banco, const QString& versaoFonte);
DescricoesLOA descricoesOrgao(db::Database& banco);
// Action code -> kind ("P" project, "A" activity, "E" special operation).
DescricoesLOA tiposAcao(db::Database& banco);

// The description of a code, or "Sem Descrição em Tabelas" when the registry has none.
QString descricaoOuAviso(const DescricoesLOA& d, const QString& codigo);
inline const QString kSemDescricaoTabelas = QStringLiteral("Sem Descrição em Tabelas");

} // namespace tavrin
