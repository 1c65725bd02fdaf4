#pragma once
// Restos a pagar: commitments of earlier exercises carried into this year
// (tbRestosAPG, one row per NEMP + ANO) and their cancellations
// (TBCancel_Restos, numbered over the whole table).
//
//   RestoAPagar rp{...};
//   conferirValoresAnteriores(rp);           // corrects C, L, P in place
//   gravarRestoAPagar(banco, ctx, rp);       // computes the inscribed parts, inserts
//
//   SaldosRP s = saldosCancelamento(banco, nemp, ano);
//   CancelamentoRP c{...};
//   gravarCancelamento(banco, ctx, s, c);    // caps, checks, numbers and inserts
#include "core/Mensagens.h"
#include "core/Currency.h"
#include "db/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

inline const QString kMsgAnoMenorCompetencia = QStringLiteral("O ano deve ser menor que a competência atual!");
// %1: the sub-element.
inline const QString kMsgSubelementoNaoCadastradoRP =
    QStringLiteral("O SubElemento de Nº%1 não está cadastrado no Sistema!");
inline const QString kMsgEmpenhadoMaiorZero = QStringLiteral("O valor EMPENHADO deve ser maior que ZERO!");
inline const QString kMsgCanceladoMaiorEmpenhado =
    QStringLiteral("O valor CANCELADO não pode ser maior que o valor EMPENHADO!");
inline const QString kMsgLiquidadoMaiorEmpenhado =
    QStringLiteral("O valor LIQUIDADO não pode ser maior que o valor EMPENHADO!");
inline const QString kMsgPagoMaiorLiquidado = QStringLiteral("O valor PAGO não pode ser maior que o valor LIQUIDADO!");
inline const QString kMsgPagoMaiorEmpenhadoCancelado =
    QStringLiteral("O valor PAGO não pode ser maior que o valor EMPENHADO - CANCELADO!");
inline const QString kMsgDetalhamentoFonteVazio = QStringLiteral("Detalhamento da Fonte vazio");
inline const QString kMsgInformeSubelementoStn = QStringLiteral("Informe o Subelemento do STN.");
inline const QString kMsgRelacioneDivida = QStringLiteral("Relaciocione o R.P. com uma Dívida Consolidada.");
inline const QString kMsgInformeValorEstorno = QStringLiteral("Informe o valor para estorno!");
inline const QString kMsgHistoricoCurto = QStringLiteral("O histórico tem que conter mais de 50 caracteres!");
inline const QString kMsgNaoExcluiCancelamento =
    QStringLiteral("Não foi possível excluir este cancelamento, pois existe referência para este registro no sistema!");
inline const QString kMsgNaoExcluiRestoAPagar = QStringLiteral(
    "Não foi possível excluir este resto a pagar, pois existe referência para este registro no sistema!");

// Who saves and when: the session's values.
struct ContextoRP {
    QString competencia; // CompetenciaAtual, MMAAAA
    QString unidade;     // UnidadeGestora
    QString cpfOperador;
    QString versaoFonte; // VersaoFonte: the active sources of this version
    QDate hoje = QDate::currentDate();
    QDate dataSessao = QDate::currentDate();
    int exercicio() const { return competencia.mid(2, 4).toInt(); }
    // The session's values from the working context.
    static ContextoRP atual();
};

// The inscribed parts from E (committed), C (cancelled), L (liquidated) and
// P (paid) before this year: P + NP = E - C - P.
struct InscricaoRP {
    Currency processado;
    Currency naoProcessado;
};
InscricaoRP calcularInscricao(Currency empenhado, Currency cancelado, Currency liquidado, Currency pago);

struct RestoAPagar {
    int nemp = 0;
    QString ano;
    QString orgao, funcao, subfuncao, programa, acao, ndesp, fonte, subelemento, subelementoStn;
    QString detalheFonte = QStringLiteral("0000");
    QDate data;
    QString tpEmpenho = QStringLiteral("1");
    QString tpCred = QStringLiteral("1");
    QString fornecedor; // CPFCNPJ of tbfornec
    QString historico;
    QString tpMeta = QStringLiteral("0");
    QString numeroObra, numeroLici;
    std::optional<int> divida; // ID_DIVIDA
    // INSC_SEM_DISPONIB: the not-processed part was inscribed without cash to cover it.
    bool inscritoSemDisponibilidade = false;
    Currency empenhado, canceladoAnt, liquidadoAnt, pagoAnt;
    InscricaoRP inscricao; // set by the save
};

// The year of origin must be lower than the exercise; the message otherwise.
bool anoOrigemValido(const QString& ano, const ContextoRP& c);
// The three earlier amounts corrected in place, with their messages; true when nothing changed.
bool conferirValoresAnteriores(RestoAPagar& rp);
// The first of the earlier amounts (its column and message) that passes its
// bound, in the order conferirValoresAnteriores corrects them: cancelled and
// liquidated within the committed, paid within the liquidated and within
// the committed less the cancelled. Nothing when they hold.
std::optional<std::pair<QString, QString>> recusaValoresAnteriores(Currency empenhado, Currency cancelado,
                                                                   Currency liquidado, Currency pago);
// Elements 21, 22, 71-74, 76, 77 always, 91 unless its STN sub-element is 05 or 26-31.
bool exigeDividaConsolidada(const QString& ndesp, const QString& subelementoStn);

// The register's fields in the order its maintenance tab shows them (the
// columns of TBRESTOSAPG, DETALHE_FT the source detail, FORNECEDOR the
// creditor) and the caption of each.
const QStringList& camposTelaRP();
QString rotuloCampoRP(const QString& coluna);

// "&Gravar" on insert: pre-checks, the inscribed parts, completeness, the
// question, then the row in one transaction under its key. True when written.
// A refusal for incomplete or invalid fields names the first of them in the
// tab's order (msgCampoRecusado), and `campoRecusado` gets its column.
bool gravarRestoAPagar(db::Database& banco, const ContextoRP& c, RestoAPagar& rp, QString* campoRecusado = nullptr);

// "&Alterar": the stored row, or nullopt when there is none.
std::optional<RestoAPagar> lerRestoAPagar(db::Database& banco, int nemp, const QString& ano);

// "&Gravar" on alteration: the same checks and question as the insert, then
// the columns the form leaves editable are written in one transaction (key,
// value, programa, ação, natureza, fonte, earlier amounts and creditor stay
// as stored). `novaDataCad` is "Alterar data de cadastro ": DATACAD and the
// MMAA derived from it. True when written.
bool alterarRestoAPagar(db::Database& banco, const ContextoRP& c, RestoAPagar& rp,
                        std::optional<QDate> novaDataCad = std::nullopt, QString* campoRecusado = nullptr);

// "&Excluir" of the register: only rows inserted on the session's day. The
// day compared is the one the row was inserted, never the editable DATACAD.
bool excluirRestoAPagar(db::Database& banco, const ContextoRP& c, int nemp, const QString& ano);

// Field exits of the maintenance tab: the code exists in its table (the
// source among the active ones of `versaoFonte`); otherwise the field's
// message and false (the form clears the field).
enum class CampoRP { Orgao, Funcao, Subfuncao, Programa, Acao, Natureza, Fonte };
bool conferirCodigoRP(db::Database& banco, const ContextoRP& c, CampoRP campo, const QString& codigo);
// The sub-element is one the nature's element takes (subelementoDoElemento,
// the commitment's rule); "Informe o Subelemento da Despesa!" alone while the
// nature is empty.
bool conferirSubelementoRP(db::Database& banco, const QString& ndesp, const QString& subelemento);
// The STN sub-element belongs to the nature (its first 6 digits, then the
// first 4, 2 and 1 while nothing is active for them).
bool conferirSubelementoStnRP(db::Database& banco, const QString& ndesp, const QString& stn);
// The debt lookup is open to the debt elements and 91.
bool dividaHabilitada(const QString& ndesp);

// The debt lookup: the consolidated debts of the managing unit, by NUMERO
// and ANO, shown as NUMERO, ANO and ORIGEM and stored by ID_DIVIDA.
struct DividaRP {
    int id = 0;
    QString texto;
};
std::vector<DividaRP> dividasDaUnidade(db::Database& banco, const QString& unidade);

// Leaving the source: the detail chosen for it, and whether the combo is
// open and takes the focus. Sources 410 and 420 follow the órgão's PODER.
struct DetalheSugerido {
    QString codigo; // empty: the user must choose
    bool habilitado = true;
    bool foco = false;
};
DetalheSugerido detalheAoSairFonte(db::Database& banco, const QString& fonte, const QString& orgao, int exercicio);
// Leaving the combo: the detail is allowed for the source; the message otherwise.
bool conferirDetalheFonte(const QString& fonte, const QString& codigo, int exercicio);
// The same refusal as a text (empty when allowed), for the save's rules.
QString recusaDetalheFonteRP(const QString& fonte, const QString& codigo, int exercicio);

// "&Alterar": in exercise 2018 the source opens again while the commitment
// has no payment of restos a pagar; otherwise it stays locked.
bool fonteAbertaNaAlteracao(db::Database& banco, const ContextoRP& c, int nemp, const QString& ano);
// "&Alterar" up to 2019: the detail combo opens only for sources 410 and 420
// of an órgão whose PODER is 8 or above; after 2019 it is open.
bool detalheAbertoNaAlteracao(db::Database& banco, const QString& fonte, const QString& orgao, int exercicio);

// The register's document mask by creditor kind: CPF for '1', CNPJ otherwise.
bool documentoCpf(const QString& tpCred);

// What may still be cancelled of one restos a pagar row.
struct SaldosRP {
    bool encontrado = false;
    Currency processado;    // VALOR_RP_P + liquidated this year - paid net of reversals - 'S' cancellations
    Currency naoProcessado; // VALOR_RP_NP - liquidated this year - 'N' cancellations
    Currency restante;      // both parts together
    QString orgao;
    // The default choice: the not-processed part while it has a balance.
    bool liquidadoPorPadrao() const { return !(naoProcessado > Currency()); }
};
SaldosRP saldosCancelamento(db::Database& banco, int nemp, const QString& ano, db::Transaction* t = nullptr);

struct CancelamentoRP {
    int nemp = 0;
    QString ano;
    QDate data;
    bool liquidado = false;          // the processed part
    bool liquidadoExercicio = false; // liquidated in this exercise
    Currency valor;
    QString historico;
};

// "Valor*": zero or above the remaining total warns; true when accepted.
bool conferirValorCancelamento(const SaldosRP& s, Currency valor);
// "Data*": the date must lie in the active competência.
bool dataNaCompetencia(const QDate& data, const ContextoRP& c);

// "&Gravar": a value above the chosen part's balance is capped (c.valor
// changed) and the save stops; otherwise the checks, the question, and the
// row with a new NUMERO_EST in one transaction, where the balance is read
// again. The number written, or nullopt.
// `depoisDoNumero` runs inside the transaction after the insert.
std::optional<int> gravarCancelamento(db::Database& banco, const ContextoRP& ctx, CancelamentoRP& c,
                                      const std::function<void(db::Transaction&)>& depoisDoNumero = {});

// The register's list and its filters ("Nº da Dívida", "Nº da Obra", the
// creditor's name, CPF or CNPJ), the typed text always a bound prefix.
enum class FiltroListaRP { Todos, Divida, Obra, Nome, Cpf, Cnpj };
struct ConsultaListaRP {
    QString sql;
    db::Params params;
};
ConsultaListaRP consultaListaRestos(FiltroListaRP filtro = FiltroListaRP::Todos, const QString& texto = {});
inline const QString kSqlListaCancelamentos =
    QStringLiteral("select * from TBCANCEL_RESTOS order by NEMP, ANO, NUMERO_EST");
// The creditors offered by the register's creditor pick, by name.
inline const QString kSqlCredoresRP =
    QStringLiteral("select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from TBFORNEC order by NOME");
// The number the next cancellation would take, shown on insert; only a
// forecast, as the save takes its number inside its own transaction.
int previsaoNumeroCancelamento(db::Database& banco);
inline const QString kMsgEmpenhoAnoNaoCadastrado = QStringLiteral("Empenho e/ou ano não cadastrado no Sistema!");
inline const QString kMsgEstornoNaoCadastrado = QStringLiteral("Estorno não cadastrado no Sistema!");
inline const QString kMsgEmpenhoNaoCadastradoRP = QStringLiteral("Empenho não cadastrado no Sistema!");

// What the cancellation form shows once a commitment is chosen (on leaving
// "Ano*"): the commitment's classification, source, creditor and history,
// and its balances. Not registered: the message, "EMPENHO NÃO LOCALIZADO..."
// as history and zero balances.
struct InfoCancelamentoRP {
    bool encontrado = false;
    QString programaTrabalho; // FUNCAO - SUBFUNCAO - PROGRAMA - ACAO - NDESP
    QString fonte, orgao;
    QString favorecido;      // NOME, or "FORNECEDOR NÃO ENCONTRADO!"
    QString rotuloDocumento; // "C.P.F", "C.N.P.J" or "C.P.F / C.N.P.J"
    QString documento;       // masked
    QString historicoEmpenho;
    SaldosRP saldos;
    bool liquidado = false; // the default choice of " RP está Liquidado? * "
};
InfoCancelamentoRP escolherEmpenhoCancelamento(db::Database& banco, int nemp, const QString& ano);
// "Empenho de Nº: 1000001 do Ano: 2020 não está Cadastrado em Restos a Pagar!"
QString msgRestoNaoCadastrado(const QString& nemp, const QString& ano);

// "&Excluir" of a cancellation: only those registered on the session's day.
bool excluirCancelamento(db::Database& banco, const ContextoRP& c, int numero);

} // namespace tavrin
