/*
 * Keeps a procurement's participants, their contracts and the contracts' amendments consistent in
 * three tables. Adding, altering or deleting a contract reads the participant row inside a
 * transaction, works out its new total and writes both rows there, so the total follows the
 * contracts. The ceiling on the contracted sum is enforced by confirmarValorContrato and not
 * repeated by the saves, so the dialog's values must pass it first. Amendments are written by
 * single statements and leave the participant's total alone. Refusals and database errors reach
 * the caller as false, mostly after a message.
 */
#include "registries/ParticipantesLicitacao.h"
#include "registries/SqlLicitacao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "db/Rotulos.h"
#include "registries/RegrasCadastros.h"

#include <algorithm>

namespace tavrin {

namespace {

constexpr auto kSqlLerParticipante = R"(
select VALOR, DATA from TBLICIFORNEC
 where NUMERO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug and FORNECEDOR = :fornecedor)";

// Writes an absolute total, not an increment: the caller must first read the row and compute the
// new sum in the same transaction, or another contract's share would be lost.
constexpr auto kSqlAlterarParticipante = R"(
update TBLICIFORNEC set VALOR = :valor, DATA = :data
 where NUMERO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug and FORNECEDOR = :fornecedor)";

// Kept apart from the statement above because adding or deleting a contract also updates VALOR and
// DATA but must leave the prior-year amount as it is.
constexpr auto kSqlAlterarAnoAnterior = R"(
update TBLICIFORNEC set VALOR_ANO_ANTERIOR = :anterior
 where NUMERO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug and FORNECEDOR = :fornecedor)";

constexpr auto kSqlExcluirParticipante = R"(
delete from TBLICIFORNEC
 where NUMERO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug and FORNECEDOR = :fornecedor)";

// What still names a participant once its last contract goes: its
// amendments and the commitments of its creditor on the procurement.
constexpr auto kSqlParticipanteEmUso = R"(
select (select count(*) from TBADITIVOLICI where LICITACAO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug
          and FORNECEDOR = :fornecedor)
     + (select count(*) from TBEMPENHO where NUMEROLICI = :numero and TPLICI = :tipo and UND_GESTORA_LICI = :ug
          and FORNECEDOR = :fornecedor)
  from RDB$DATABASE)";

// The prior-year amount lives on the participant row, hence the join. Being an inner join, it also
// finds nothing when the contract exists but its participant row does not.
constexpr auto kSqlLerContrato = R"(
select c.NUMERO, c.DATA, c.VALOR, f.VALOR_ANO_ANTERIOR from TBCONTRATO c
  join TBLICIFORNEC f on f.NUMERO = c.LICITACAO and f.TIPOLICI = c.TIPOLICI and f.UND_GESTORA = c.UND_GESTORA
                     and f.FORNECEDOR = c.FORNECEDOR
 where c.NUMERO = :contrato and c.LICITACAO = :numero and c.TIPOLICI = :tipo and c.UND_GESTORA = :ug
   and c.FORNECEDOR = :fornecedor)";

// The contract number can itself change: :contrato finds the row under its old number and :novo is
// the number it gets. :numero stays the procurement's number.
constexpr auto kSqlAlterarContrato = R"(
update TBCONTRATO set NUMERO = :novo, DATA = :data, VALOR = :valor, OPERADOR = :operador, DATACAD = :datacad
 where NUMERO = :contrato and LICITACAO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug
   and FORNECEDOR = :fornecedor)";

constexpr auto kSqlExcluirContrato = R"(
delete from TBCONTRATO
 where NUMERO = :contrato and LICITACAO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug
   and FORNECEDOR = :fornecedor)";

// As with contracts, the number may change: :anterior finds the amendment and :aditivo is what it
// becomes.
constexpr auto kSqlAlterarAditivo = R"(
update TBADITIVOLICI set NUMERO = :aditivo, DATA = :data, VALOR = :valor, OPERADOR = :operador, DATACAD = :datacad
 where NUMERO = :anterior and LICITACAO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug
   and FORNECEDOR = :fornecedor)";

constexpr auto kSqlExcluirAditivo = R"(
delete from TBADITIVOLICI
 where NUMERO = :aditivo and LICITACAO = :numero and TIPOLICI = :tipo and UND_GESTORA = :ug
   and FORNECEDOR = :fornecedor)";

// The four values that identify a participant, under the bind names the statements here share.
// :numero is therefore taken by the procurement; contract and amendment numbers need names of
// their own, such as :contrato or :aditivo.
db::Params chave(const LicitacaoSelecionada& lic, const QString& fornecedor)
{
    return {{"numero", lic.numero}, {"tipo", lic.tipoLici}, {"ug", lic.undGestora}, {"fornecedor", fornecedor}};
}

// Appends extra binds to a copy of the key, so the list passed in stays usable. Repeated names are
// not detected; the additions must not reuse a name already in the first list.
db::Params com(db::Params p, const db::Params& mais)
{
    p.insert(p.end(), mais.begin(), mais.end());
    return p;
}

// The part of the participant row that contract changes recalculate: the running total and the
// validity date.
struct Participante {
    Currency valor;
    QDate data;
};

// Reads through the caller's transaction, so the total it returns belongs to the same unit of work
// as the update computed from it. An empty result means the creditor has no row in this
// procurement yet.
std::optional<Participante> lerParticipante(db::Database& banco, db::Transaction& t, const LicitacaoSelecionada& lic,
                                            const QString& fornecedor)
{
    db::Query q(banco, &t);
    q.setSql(QString::fromUtf8(kSqlLerParticipante));
    q.bind(chave(lic, fornecedor));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return Participante{q.field("VALOR").asCurrency(), q.field("DATA").asDate()};
}

// The participant row as the save is about to write it, held to the
// table's rules (the warning shown when refused).
bool participanteAceito(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor, Currency valor,
                        const QDate& data, Currency valorAnoAnterior)
{
    // An invalid date is passed as a null value, so the table's rules see a missing date and not a
    // malformed one.
    return conferirGravacaoCadastro(banco, QStringLiteral("TBLICIFORNEC"),
                                    {{"NUMERO", lic.numero},
                                     {"TIPOLICI", lic.tipoLici},
                                     {"UND_GESTORA", lic.undGestora},
                                     {"FORNECEDOR", fornecedor},
                                     {"VALOR", valor},
                                     {"DATA", data.isValid() ? db::Value(data) : db::Value()},
                                     {"VALOR_ANO_ANTERIOR", valorAnoAnterior}});
}

} // namespace

// Takes the contract's old value out of the sum before adding the new one, so an edit is not
// counted twice. With 1000 tendered, a sum of 900 and a contract going from 200 to 400, the total
// would be 900 - 200 + 400 = 1100; the value allowed is 1000 - 900 + 200 = 300.
Currency valorContratoPermitido(db::Database& banco, const LicitacaoSelecionada& lic, Currency valorAoAbrir,
                                Currency novoValor, bool* cortado)
{
    db::Query q(banco);
    q.setSql(QString::fromUtf8(kSqlSomaParticipantes));
    q.bind("ug", lic.undGestora).bind("numero", lic.numero).bind("tipo", lic.tipoLici);
    q.open();
    // With no participants yet there is no sum to rely on, so the new value is compared with the
    // tendered value by itself.
    const bool temSoma = q.field("QUANTOS").asInt() > 0;
    const Currency soma = q.field("SOMA").asCurrency();
    Currency permitido = novoValor;
    if (temSoma && lic.valorLicitado < soma - valorAoAbrir + novoValor)
        permitido = lic.valorLicitado - soma + valorAoAbrir;
    else if (!temSoma && lic.valorLicitado < novoValor)
        permitido = lic.valorLicitado;
    // Contracts already above the ceiling leave nothing for this one, never
    // a negative contract.
    permitido = std::max(permitido, Currency());
    // Compared after the floor at zero, so it reflects the final result. If the other contracts
    // already exceed the ceiling and the new value is zero, the result is still zero, nothing was
    // cut and no warning appears.
    const bool cortou = permitido != novoValor;
    if (cortou)
        ui().warning(kMsgSomaSuperaLicitado, kCaptionSistema);
    if (cortado)
        *cortado = cortou;
    return permitido;
}

// Runs the checks in order and stops at the first refusal, so the operator sees one problem at a
// time: table rules for the two amounts, the ceiling, the date, then the number's length.
bool confirmarValorContrato(db::Database& banco, const LicitacaoSelecionada& lic, Currency valorAoAbrir,
                            ContratoLicitacao& c)
{
    if (!conferirGravacaoCadastro(banco, QStringLiteral("TBCONTRATO"), {{"VALOR", c.VALOR}}) ||
        !conferirGravacaoCadastro(banco, QStringLiteral("TBLICIFORNEC"),
                                  {{"VALOR_ANO_ANTERIOR", c.VALOR_ANO_ANTERIOR}}))
        return false;
    bool cortado = false;
    // The lowered value is stored in the caller's contract even though the answer is false. The
    // dialog can then show it, and confirming again passes the ceiling if the figures have not
    // changed: 400 cut to 300 is accepted as 300 the second time.
    c.VALOR = valorContratoPermitido(banco, lic, valorAoAbrir, c.VALOR, &cortado);
    if (cortado)
        return false;
    if (!c.DATA.isValid()) {
        ui().warning(kMsgInformeVigencia, kCaptionSistema);
        return false;
    }
    if (c.NUMERO.size() != 12) {
        ui().warning(kMsgContratoDozeDigitos, kCaptionSistema);
        return false;
    }
    return true;
}

// A creditor may hold several contracts in one procurement: the first creates the participant row,
// later ones add to it. With 500 stored and a new contract of 200, the row becomes 700 and the
// contract row keeps its own 200.
bool incluirParticipante(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                         const ContratoLicitacao& c)
{
    // A refusal by the table rules leaves the lambda normally, before anything is written, and its
    // warning has already been shown. This flag carries it out, so that it is neither reported as
    // a database error nor mistaken for success.
    bool recusado = false;
    try {
        banco.atomically([&](db::Transaction& t) {
            const auto p = lerParticipante(banco, t, lic, fornecedor);
            // The rules are applied to the total about to be stored, not just to this contract's
            // share, since the total is what the column must hold.
            if (!participanteAceito(banco, lic, fornecedor, p ? p->valor + c.VALOR : c.VALOR, c.DATA,
                                    c.VALOR_ANO_ANTERIOR)) {
                recusado = true;
                return;
            }
            if (p)
                banco.execute(QString::fromUtf8(kSqlAlterarParticipante),
                              com(chave(lic, fornecedor), {{"valor", p->valor + c.VALOR}, {"data", c.DATA}}), &t);
            else
                banco.execute(QString::fromUtf8(kSqlInserirParticipante),
                              com(chave(lic, fornecedor), {{"valor", c.VALOR}, {"data", c.DATA}}), &t);
            banco.execute(QString::fromUtf8(kSqlInserirContrato),
                          com(chave(lic, fornecedor), {{"contrato", c.NUMERO},
                                                       {"data", c.DATA},
                                                       {"valor", c.VALOR},
                                                       {"operador", ctx().CpfOperador},
                                                       {"datacad", QDate::currentDate()}}),
                          &t);
        });
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravarRegistro, kCaptionAtencao);
        return false;
    }
    return !recusado;
}

std::optional<ContratoLicitacao> lerContrato(db::Database& banco, const LicitacaoSelecionada& lic,
                                             const QString& fornecedor, const QString& numeroContrato)
{
    db::Query q(banco);
    q.setSql(QString::fromUtf8(kSqlLerContrato));
    q.bind(com(chave(lic, fornecedor), {{"contrato", numeroContrato}}));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return ContratoLicitacao{q.field("NUMERO").asString(), q.field("DATA").asDate(), q.field("VALOR").asCurrency(),
                             q.field("VALOR_ANO_ANTERIOR").asCurrency()};
}

bool alterarParticipante(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                         const QString& numeroContrato, const ContratoLicitacao& novo)
{
    // The stored contract supplies the value to take out of the participant's total; the new value
    // alone would not tell how far the total must move.
    const auto antigo = lerContrato(banco, lic, fornecedor, numeroContrato);
    if (!antigo)
        return false;
    bool recusado = false;
    try {
        banco.atomically([&](db::Transaction& t) {
            const auto p = lerParticipante(banco, t, lic, fornecedor);
            // Throwing, unlike the plain return used for a refusal, abandons the transaction and
            // leads to the general save error below.
            if (!p)
                throw db::DbError(QStringLiteral("participante não encontrado"));
            // The later of the two dates wins. With 30 June stored, a contract moved to 31
            // December advances the row, while one moved to 31 March leaves it at 30 June.
            const QDate data = p->data < novo.DATA ? novo.DATA : p->data;
            if (!participanteAceito(banco, lic, fornecedor, p->valor - antigo->VALOR + novo.VALOR, data,
                                    novo.VALOR_ANO_ANTERIOR)) {
                recusado = true;
                return;
            }
            // Replaces the old share with the new one: a total of 900 with a contract going from
            // 200 to 350 becomes 900 - 200 + 350 = 1050.
            banco.execute(
                QString::fromUtf8(kSqlAlterarParticipante),
                com(chave(lic, fornecedor), {{"valor", p->valor - antigo->VALOR + novo.VALOR}, {"data", data}}), &t);
            banco.execute(QString::fromUtf8(kSqlAlterarAnoAnterior),
                          com(chave(lic, fornecedor), {{"anterior", novo.VALOR_ANO_ANTERIOR}}), &t);
            banco.execute(QString::fromUtf8(kSqlAlterarContrato),
                          com(chave(lic, fornecedor), {{"contrato", numeroContrato},
                                                       {"novo", novo.NUMERO},
                                                       {"data", novo.DATA},
                                                       {"valor", novo.VALOR},
                                                       {"operador", ctx().CpfOperador},
                                                       {"datacad", QDate::currentDate()}}),
                          &t);
        });
    } catch (const db::DbError&) {
        ui().error(kMsgErroGravarRegistro, kCaptionAtencao);
        return false;
    }
    return !recusado;
}

bool excluirParticipante(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                         const QString& numeroContrato)
{
    // Looked up before asking, so the operator is not asked to confirm deleting a contract that
    // cannot be found.
    const auto contrato = lerContrato(banco, lic, fornecedor, numeroContrato);
    if (!contrato)
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmaDelecaoFornecedor))
        return false;
    try {
        banco.atomically([&](db::Transaction& t) {
            const auto p = lerParticipante(banco, t, lic, fornecedor);
            const Currency resto = p->valor - contrato->VALOR;
            banco.execute(QString::fromUtf8(kSqlExcluirContrato),
                          com(chave(lic, fornecedor), {{"contrato", numeroContrato}}), &t);
            // A total of 500 less a contract of 500 leaves zero and the participant goes too; 900
            // less 200 leaves 700, so the row stays with its date unchanged.
            if (resto == Currency()) {
                // The contract has already been deleted in this transaction. Throwing here undoes
                // that as well, so a participant still named by amendments or commitments keeps
                // its contract.
                if (banco.value(QString::fromUtf8(kSqlParticipanteEmUso), chave(lic, fornecedor), &t).asInteger() > 0)
                    throw db::DbError(kMsgParticipanteReferenciado);
                banco.execute(QString::fromUtf8(kSqlExcluirParticipante), chave(lic, fornecedor), &t);
            } else
                banco.execute(QString::fromUtf8(kSqlAlterarParticipante),
                              com(chave(lic, fornecedor), {{"valor", resto}, {"data", p->data}}), &t);
        });
    } catch (const db::DbError&) {
        ui().error(kMsgParticipanteReferenciado, kCaptionAtencao);
        return false;
    }
    return true;
}

bool gravarAditivo(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                   const AditivoLicitacao& a, ModoCadastro modo, const QString& numeroAnterior)
{
    // The same amendment is laid out twice: here under column names for the table's rules, and
    // below under bind names for the SQL. A new field has to be added to both.
    const db::Params linha{{"NUMERO", a.NUMERO},       {"LICITACAO", lic.numero},
                           {"TIPOLICI", lic.tipoLici}, {"UND_GESTORA", lic.undGestora},
                           {"FORNECEDOR", fornecedor}, {"DATA", a.DATA.isValid() ? db::Value(a.DATA) : db::Value()},
                           {"VALOR", a.VALOR}};
    if (!conferirGravacaoCadastro(banco, QStringLiteral("TBADITIVOLICI"), linha))
        return false;
    // Asked after the rules accept the row, so the operator never confirms an amendment that they
    // would refuse.
    if (!ui().question(kCaptionSistema, kMsgConfirmaGravacaoAditivo))
        return false;
    const db::Params p = com(chave(lic, fornecedor), {{"aditivo", a.NUMERO},
                                                      {"data", a.DATA},
                                                      {"valor", a.VALOR},
                                                      {"operador", ctx().CpfOperador},
                                                      {"datacad", QDate::currentDate()}});
    try {
        // The previous number matters just when altering; the insert ignores it.
        if (modo == ModoCadastro::Incluir)
            banco.execute(QString::fromUtf8(kSqlInserirAditivo), p);
        else
            banco.execute(QString::fromUtf8(kSqlAlterarAditivo), com(p, {{"anterior", numeroAnterior}}));
    } catch (const db::DbError&) {
        ui().error(kMsgAditivoJaCadastrado);
        return false;
    }
    return true;
}

bool excluirAditivo(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor,
                    const QString& numero)
{
    if (!ui().question(kCaptionSistema, kMsgConfirmaDelecaoAditivo))
        return false;
    try {
        banco.execute(QString::fromUtf8(kSqlExcluirAditivo), com(chave(lic, fornecedor), {{"aditivo", numero}}));
    } catch (const db::DbError&) {
        return false; // the amendments form ignores a refused delete
    }
    return true;
}

bool aditivosPermitidos(db::Database& banco, const LicitacaoSelecionada& lic, const QString& fornecedor)
{
    db::Query q(banco);
    q.setSql(QString::fromLatin1(kSqlLerParticipante));
    q.bind(chave(lic, fornecedor));
    q.open();
    // A missing participant row and a row without a date get the same answer. The field is tested
    // for null directly, before any conversion to a date.
    if (q.isEmpty() || q.field(QStringLiteral("DATA")).isNull()) {
        ui().warning(kMsgAditivoSemVigencia);
        return false;
    }
    return true;
}

// Expects the columns selected by kSqlParticipantesLicitacao; a column renamed there must be
// renamed here too.
void rotularParticipantes(db::Dataset& lista)
{
    lista.field(QStringLiteral("CODIGO")).setLabel(QStringLiteral("Código"));
    lista.field(QStringLiteral("CPFCNPJ")).setLabel(QStringLiteral("CPF/CNPJ"));
    lista.field(QStringLiteral("NOME")).setLabel(QStringLiteral("Nome"));
    lista.field(QStringLiteral("NUMERO")).setLabel(QStringLiteral("Nº Contrato"));
    lista.field(QStringLiteral("VALOR")).setLabel(QStringLiteral("R$ Valor")).setFormat(QStringLiteral("#,##0.00"));
}

void rotularAditivos(db::Dataset& lista)
{
    db::rotularCampos(lista, {{"NUMERO", "Número"},
                              {"LICITACAO", "Licitação"},
                              {"TIPOLICI", "Modalidade"},
                              {"DATA", "Data da Vigência"},
                              {"VALOR", "Valor R$"}});
    // The amount's format is applied just when the list has that column; a negative index means it
    // is absent.
    const int valor = lista.fieldIndex(QStringLiteral("VALOR"));
    if (valor >= 0)
        lista.fieldAt(valor).setFormat(QStringLiteral("#,##0.00"));
}

} // namespace tavrin
