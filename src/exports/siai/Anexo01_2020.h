#pragma once
// SIAI annex 01, expense (A1D_) and revenue (A1R_): the body's whole budget
// execution up to the competência. Each annex is one query function that
// reads what the file needs, a writer that takes those rows (so a test or
// a benchmark gives it rows of its own) and the generator the front form
// calls. The record tables of an edition are one `EdicaoAnexo01`: an
// edition that differs only in a record gives its own table.
//
//   GerarSIAI_Anexo01_Despesa_2020(banco, valores, arquivoAnexoSiai(pasta, "A1D_", valores.periodo()));
//
// The "bimester" columns count the two months of the file's bimester, the
// months its header names: competência 01 and 02 both count months 01 and 02.
#include "core/RecordLayout.h"
#include "exports/siai/ValoresSiai.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace tavrin {

// The records of annex 01 in one edition.
struct EdicaoAnexo01 {
    const RecordLayout& programa; // A1D_ type 1
    const RecordLayout& acao;     // A1D_ type 2
    const RecordLayout& orgao;    // A1D_ type 3
    const RecordLayout& dotacao;  // A1D_ type 4
    const RecordLayout& fonte;    // A1R_ type 1
    const RecordLayout& receita;  // A1R_ type 2
    // The source as the edition codes it (2020: as stored; 2018: the SIAI
    // code, three digits), the key that records 4 and 2 carry for it, and
    // the keys of its source records.
    QString (*fonteSiai)(const QString& fonte);
    QString (*chaveFonte)(const QString& fonteSiai);
    QStringList (*registrosFonte)(const QString& fonte);
    bool fonte450; // source 450 is listed among the source records
    // The unit's organs whatever the "Tipo de Geração" (2018 has no choice).
    bool sempreUnidade;
    // The action record carries the action's kind (from 2020).
    bool tipoAcao;
};
const EdicaoAnexo01& edicaoAnexo01_2020();
// 2019 writes the records of 2020 but the action's, which has no kind.
const EdicaoAnexo01& edicaoAnexo01_2019();
// "A fonte \"%1\" não é numérica: a tabela de fontes do SIAI de 2018 a codifica pelo número."
inline const QString kMsgFonteNaoNumericaSiai =
    QStringLiteral("A fonte \"%1\" não é numérica: a tabela de fontes do SIAI de 2018 a codifica pelo número.");
// 2018: record 4's and record 2's source as "0" + "01" + the SIAI code +
// "00000", one source record per source with its description.
const EdicaoAnexo01& edicaoAnexo01_2018();

// The bimester columns' two months as the MMAA columns hold them: the
// month before the competência's and the competência's own ("052020" and
// "062020" for 06/2020; "002020" and "012020" for 01/2020, the opening
// month with January); competência 00 is the opening month alone.
std::pair<QString, QString> mesesBimestreSiai(const ValoresSiai& v);

// ---- A1D_ ----

// One budget line: the appropriation summed to the first eight characters
// of the expense nature, and its execution.
struct LinhaDotacaoSiai {
    QString orgao, funcao, subfuncao, programa, acao, fonte, ndesp; // ndesp: eight characters
    Currency leiAtual, suplementar, especial, extraordinario, anulado, remanejadoDebito, remanejadoCredito;
    Currency empenhado, empenhadoBim, anulacoes, anulacoesBim; // commitments and their annulments
    Currency liquidado, liquidadoBim, estornoLiq, estornoLiqBim;
    Currency pago, estornoPago;

    Currency dotacaoAtualizada() const;
    Currency empenhadoLiquidoBim() const { return empenhadoBim - anulacoesBim; }
    Currency empenhadoLiquido() const { return empenhado - anulacoes; }
    Currency liquidadoLiquidoBim() const { return liquidadoBim - estornoLiqBim; }
    Currency liquidadoLiquido() const { return liquidado - estornoLiq; }
    Currency pagoLiquido() const { return pago - estornoPago; }
    // The eighth amount, the same in 2018 to 2020: the greater of zero and
    // committed − liquidated − committed − paid, so zero unless reversals
    // exceed the liquidations and payments.
    Currency oitavoValor() const;
};

// A programme, an action or an organ of the registers.
struct CadastroSiai {
    QString codigo, descricao, tipo; // tipo: the action's P, A or E
};

struct DadosDespesaSiai {
    std::vector<LinhaDotacaoSiai> linhas; // ordered by organ, function, subfunction, programme, action, source, nature
    std::vector<CadastroSiai> programas, acoes, orgaos; // the whole registers, ordered by code
};

// The budget lines of the year with a law value of zero or more, for the
// scope (every organ for the general balance, the unit's organs otherwise),
// with their execution up to the competência; one statement with bound
// parameters.
std::vector<LinhaDotacaoSiai> lerDotacoesSiai(db::Database& banco, const ValoresSiai& v);
DadosDespesaSiai lerDadosDespesaSiai(db::Database& banco, const ValoresSiai& v);
// The budget-line statement with its markers (:ano, :comp, :mes1, :mes2 and
// the scope's), for a benchmark's floor.
QString sqlDotacoesSiai(const ValoresSiai& v);

// "Ação %1 com tipo \"%2\": o tipo deve ser P, A ou E."
inline const QString kMsgTipoAcaoSiai = QStringLiteral("Ação %1 com tipo \"%2\": o tipo deve ser P, A ou E.");

// The programmes, actions and organs that occur in the lines, then one
// record per line. FalhaArquivo for an action of another kind.
void escreverAnexo01Despesa(const QString& arquivo, const ValoresSiai& v, const DadosDespesaSiai& dados,
                            const EdicaoAnexo01& edicao = edicaoAnexo01_2020());
void GerarSIAI_Anexo01_Despesa_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo01_Despesa_2019(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo01_Despesa_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo);

// ---- A1R_ ----

// One revenue record: STN code, source and kind ("90", or "95" for an
// entry of a kind above 1).
struct LinhaReceitaSiai {
    QString codigoStn, fonte, tipo;
    Currency previsao, realizadoBim, realizadoAte;
};

struct DadosReceitaSiai {
    QStringList fontes;                   // active sources (but 450 unless the edition lists it), by code
    std::vector<LinhaReceitaSiai> linhas; // by STN code, source and kind
    QStringList descricoes;               // of the sources, in their order
};

// "Receita %1 sem cadastro na versão %2 da tabela de receitas."
inline const QString kMsgReceitaSemCadastroSiai =
    QStringLiteral("Receita %1 sem cadastro na versão %2 da tabela de receitas.");

// The sources and the revenue of the scope summed in memory (no scratch
// rows: runs of two operators never meet). A receipt counts in the record of
// its STN code, source and kind when that record has a forecast, or when its
// own revenue code is forecast in the year; others are left out. FalhaArquivo for a forecast or
// receipt whose code the revenue table of the version lacks.
DadosReceitaSiai lerDadosReceitaSiai(db::Database& banco, const ValoresSiai& v,
                                     const EdicaoAnexo01& edicao = edicaoAnexo01_2020());
// The forecast and receipt statements with their markers (:ano; :comp,
// :mes1, :mes2; :unidade out of the general balance), for a benchmark's floor.
QString sqlPrevisoesSiai(const ValoresSiai& v);
QString sqlRecebimentosSiai(const ValoresSiai& v);
void escreverAnexo01Receita(const QString& arquivo, const ValoresSiai& v, const DadosReceitaSiai& dados,
                            const EdicaoAnexo01& edicao = edicaoAnexo01_2020());
void GerarSIAI_Anexo01_Receita_2020(db::Database& banco, const ValoresSiai& v, const QString& arquivo);
void GerarSIAI_Anexo01_Receita_2018(db::Database& banco, const ValoresSiai& v, const QString& arquivo);

} // namespace tavrin
