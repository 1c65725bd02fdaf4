/*
 * Carries the previous exercise into the open year: account balances become opening rows of
 * TBCAIXA (RD 0, OE 0), and earlier movement becomes rows of TBMOVEXERCANT, told apart by TIPO.
 * The bank, extra-budget and non-current imports book each balance against a converter account,
 * which is checked before anything is deleted; the transfer import writes movement only. Each
 * import deletes the rows of its own kind and writes the new ones in one transaction on the open
 * year, so a run can be repeated and a database failure that ends it undoes both steps. Results
 * reach the operator through ui() and the caller as true or false.
 */
#include "interchange/SaldosExercicioAnterior.h"

#include "core/Contexto.h"
#include "core/ConversaoFontes2022.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/FalhaBanco.h"
#include "db/Query.h"
#include "shell/SelecaoUnidade.h"

#include <map>
#include <tuple>

namespace tavrin {

namespace {

// Kept as a subselect because it is pasted inside "in (...)" both when the old openings are
// deleted from the open year and when the previous year's openings are read.
const QString kContasBancarias =
    QStringLiteral("select CODIGO from TBPCONTAS where ACEITALAN = 'S' and TIPOCONTA = '1'");
const QString kContasExtra = QStringLiteral("select CODIGO from TBPCONTAS where EXTRAORC <> 0");
const QString kContasTransferencia = QStringLiteral(
    "select CODIGO from TBPCONTAS where substring(CONTABIL_PCASP from 1 for 3) in ('351', '451', '357', '457')");
const QString kContasNaoCirculante =
    QStringLiteral("select CODIGO from TBPCONTAS where substring(CONTABIL_PCASP from 1 for 2) in ('12', '22')");

// The opening rows (RD 0 / OE 0) touching the accounts `contas` selects.
void excluirAberturas(db::Database& atual, db::Transaction& t, const QString& contas)
{
    // Both sides are tested because ladosAbertura puts an account with a negative balance in
    // CHAVE; looking at CODCONTA alone would leave those rows behind and a second run would double
    // them. One arg call fills both places marked %1.
    atual.execute(QStringLiteral("delete from TBCAIXA where RD = 0 and OE = 0 and (CODCONTA in (%1) or CHAVE in (%1))")
                      .arg(contas),
                  {}, &t);
}

// An empty table gives 1. Callers ask once, after their deletions, and then count up by
// themselves, so the codes of deleted rows at the end of the table are used again.
int proximoCodigo(db::Database& banco, db::Transaction& t, const QString& tabela)
{
    return banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from ") + tabela, {}, &t).asInt();
}

// One opening row of tbCaixa: CODCONTA debited, CHAVE credited, VALOR
// positive, dated 1 January of the open year.
struct LinhaAbertura {
    int codigo = 0;
    int codconta = 0;
    int chave = 0;
    // Never negative: the sign of the balance is told by which account stands in codconta and
    // which in chave.
    Currency valor;
    // In an opening row this column holds the work group (GRUPO_CONTA or GRUPO_CONT), not the 1 or
    // 2 that tells a payment from its reversal in other rows. The extra-budget query reads it back
    // as a group.
    int tplancamento = 0;
    // The fonte of the balance; an empty text is written as null.
    QString tppago;
    QString detalheFt;
    // Stays null unless the caller fills it, as the non-current import does with the operator's
    // name.
    db::Value nomeEmitente;
};

// Writes the row with whatever sides and amount it was given, so ladosAbertura must have run
// before. The date and MMAA come from the open exercise and not from today: for 2024 they are 1
// January 2024 and "012024", while DATACAD keeps the day of the import.
void gravarAbertura(db::Database& atual, db::Transaction& t, const LinhaAbertura& l, const DadosImportacao& d)
{
    const QString ano = d.ano();
    atual.execute(
        QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, FORNECEDOR, RD, "
                       "OE, DC, HISTORICO, RETENCAO, TPPAGO, MMAA, DATACAD, OPERADOR, NOME_EMITENTE, FT_EXERCICIO, "
                       "DETALHE_FT) values (:codigo, :chave, :codconta, :tpl, :datamov, :valor, :fornecedor, 0, 0, "
                       "'-', :historico, 'N', :tppago, :mmaa, :datacad, :operador, :emitente, 2, :detalhe)"),
        {{"codigo", l.codigo},
         {"chave", l.chave},
         {"codconta", l.codconta},
         {"tpl", l.tplancamento},
         {"datamov", QDate(ano.toInt(), 1, 1)},
         {"valor", l.valor},
         {"fornecedor", d.cnpjEntidade},
         {"historico", QStringLiteral("Saldo de abertura de balanço ") + ano},
         {"tppago", l.tppago.isEmpty() ? db::Value() : db::Value(l.tppago)},
         {"mmaa", QStringLiteral("01") + ano},
         {"datacad", d.hoje},
         {"operador", d.cpfOperador},
         {"emitente", l.nomeEmitente},
         {"detalhe", l.detalheFt}},
        &t);
}

void avancar(const DadosImportacao& d, int feitas, int total)
{
    if (d.progresso)
        d.progresso(feitas, total);
}

void depoisDaLinha(const DadosImportacao& d, int codigo)
{
    if (d.aposLinha)
        d.aposLinha(codigo);
}

// Balance positive: the account is debited against the converter; negative:
// the converter is debited and the amount turns positive.
void ladosAbertura(LinhaAbertura& l, int conta, int conversor, Currency saldo)
{
    // With converter 206, a balance of -150.00 on account 12 gives CODCONTA 206, CHAVE 12 and
    // VALOR 150.00; +150.00 gives CODCONTA 12 and CHAVE 206. A zero would fall on the converter's
    // side with no amount, so the callers drop zero balances first.
    l.codconta = saldo > Currency() ? conta : conversor;
    l.chave = saldo > Currency() ? conversor : conta;
    l.valor = saldo.abs();
}

QString detalheFonte(const QString& tppago)
{
    // Fontes 410 and 420 take the detail "0131" and any other, the empty one included, takes
    // "0000". The trim lets a padded code match.
    const QString f = tppago.trimmed();
    return f == QLatin1String("410") || f == QLatin1String("420") ? QStringLiteral("0131") : QStringLiteral("0000");
}

// TBMOVEXERCANT rows of one run: key PCONTAS, MMAA, UND_GESTORA, TIPO; a
// second amount of a key adds to its row.
struct MovimentoAnterior {
    // A row uses either valor alone or the pair debito and credito, as temValor says.
    Currency valor, debito, credito;
    // Set for the bank movement only. It makes gravarMovimentos fill VALOR, REFERENCIA and ANO and
    // leave the debit and credit columns null; when false it is the other way round.
    bool temValor = false;
};
using ChaveMovimento = std::tuple<int, QString, QString, int>;

// Writes one row for each key of the map, in key order, so the codes rise with account, month,
// unit and TIPO. An empty unit is written as null. ANO is cut from the key's month: "002023" gives
// "2023".
void gravarMovimentos(db::Database& atual, db::Transaction& t,
                      const std::map<ChaveMovimento, MovimentoAnterior>& movimentos, const DadosImportacao& d)
{
    int codigo = proximoCodigo(atual, t, QStringLiteral("TBMOVEXERCANT"));
    for (const auto& [k, m] : movimentos) {
        const auto& [pcontas, mmaa, und, tipo] = k;
        atual.execute(QStringLiteral("insert into TBMOVEXERCANT (CODIGO, PCONTAS, MMAA, UND_GESTORA, TIPO, VALOR, "
                                     "VL_DEBITO, VL_CREDITO, REFERENCIA, ANO) values (:codigo, :pcontas, :mmaa, "
                                     ":und, :tipo, :valor, :deb, :cred, :ref, :ano)"),
                      {{"codigo", codigo++},
                       {"pcontas", pcontas},
                       {"mmaa", mmaa},
                       {"und", und.isEmpty() ? db::Value() : db::Value(und)},
                       {"tipo", tipo},
                       {"valor", m.temValor ? db::Value(m.valor) : db::Value()},
                       {"deb", m.temValor ? db::Value() : db::Value(m.debito)},
                       {"cred", m.temValor ? db::Value() : db::Value(m.credito)},
                       {"ref", m.temValor ? db::Value(QStringLiteral("SD INI E.A")) : db::Value()},
                       {"ano", m.temValor ? db::Value(mmaa.mid(2, 4)) : db::Value()}},
                      &t);
        // The insert above has already moved codigo on, so the row just written is the one before
        // it.
        depoisDaLinha(d, codigo - 1);
    }
}

// The managing unit of a work group in the open year's órgãos.
QString unidadeDoGrupo(db::Database& atual, db::Transaction& t, const db::Value& grupo)
{
    // A null group gives an empty unit, which gravarMovimentos later writes as null; the movement
    // is kept without a managing unit.
    if (grupo.isNull())
        return {};
    // Several órgãos may share a group; the one with the lowest CODIGO decides the unit, so the
    // answer is the same in every run.
    return atual
        .value(QStringLiteral("select first 1 UND_GESTORA from TBORGAO where GRUPO_CONT = :g order by CODIGO"),
               {{"g", grupo}}, &t)
        .asString();
}

} // namespace

QString mensagemAnoAnteriorNaoLocalizado(int anoAnterior)
{
    return QStringLiteral("Banco de dados de ") + QString::number(anoAnterior) + QStringLiteral(" não localizado!");
}

DadosImportacao DadosImportacao::atual()
{
    const ContextoTrabalho& c = ctx();
    // The values are matched by position, so their order must follow the members of
    // DadosImportacao: two texts swapped here would still compile. The last two stay empty, and a
    // caller that wants progress or the hook after each row sets them itself.
    return {c.CompetenciaAtual,
            c.AnoExercicio,
            c.CpfOperador,
            c.NomeOperador,
            c.CnpjEntidade,
            c.VersaoFonte,
            QDate::currentDate(),
            {},
            {}};
}

namespace {

// The first account of the open year's chart under the converter's PCASP account.
db::Value contaConversora(db::Database& atual)
{
    // min over no rows gives null, which both callers read as "the chart has no such account".
    // When several accounts are bound to it, the lowest code is the one proposed.
    return atual.value(QStringLiteral("select min(CODIGO) from TBPCONTAS where CONTABIL_PCASP = :pcasp"),
                       {{"pcasp", kPcaspConversor}});
}

// The import refused before anything changes when the converter cannot take
// the other side of its rows; true when it can.
bool conversorAceito(db::Database& atual, int conversor)
{
    // Tells the operator the reason itself, so an import only has to return false. It must run
    // before the transaction that deletes the old openings.
    const QString recusa = recusaConversor(atual, conversor);
    if (!recusa.isEmpty())
        ui().error(recusa);
    return recusa.isEmpty();
}

} // namespace

QString conversorProposto(db::Database& atual)
{
    const db::Value conta = contaConversora(atual);
    // The code is padded to four digits: account 57 is shown as "0057". "0206" is only a starting
    // suggestion for a chart without the account, and recusaConversor still judges it when an
    // import starts.
    return conta.isNull() ? QStringLiteral("0206") : QString::number(conta.asInt()).rightJustified(4, u'0');
}

std::optional<int> perguntarConversor(db::Database& atual)
{
    const QString proposto = conversorProposto(atual);
    const std::optional<QString> r =
        ui().input(kCaptionSistema, QStringLiteral("Confirme o Conversor da Conta do Patrimônio Líquido: "), proposto);
    // No answer and a blank answer both accept the proposal, so neither of them stops the routine.
    const QString texto = !r || r->trimmed().isEmpty() ? proposto : r->trimmed();
    bool numero = false;
    // The text is read in base 10, so the leading zero of "0206" does not matter and the result is
    // 206.
    const int conversor = texto.toInt(&numero);
    // nullopt means only that the text is not a whole number. Whether the account exists and suits
    // is left to recusaConversor.
    if (!numero)
        return std::nullopt;
    return conversor;
}

// An empty text means accepted. Otherwise the message is built in three parts: what is wrong with
// the account, which account to use or register, and that nothing was imported. The last holds
// only while callers ask before they change anything.
QString recusaConversor(db::Database& atual, int conversor)
{
    db::Query q(atual);
    q.setSql(QStringLiteral("select CONTABIL_PCASP from TBPCONTAS where CODIGO = :c"));
    q.bind("c", conversor);
    q.open();
    const QString conta = QStringLiteral("A conta ") + QString::number(conversor);
    // The first two digits of the PCASP code decide: a code starting with 23 passes whatever its
    // lower levels, so the operator may choose an account other than the proposed one.
    if (!q.eof() && q.field(0).asString().trimmed().startsWith(QLatin1String("23")))
        return {};
    // The PCASP code is read only when the query found a row; at eof there is no field to show,
    // and the message says that the account does not exist.
    QString msg = q.eof() ? conta + QStringLiteral(", conversor da conta do Patrimônio Líquido, não existe no Plano "
                                                   "de Contas deste exercício.")
                          : conta + QStringLiteral(" (PCASP ") + q.field(0).asString().trimmed() +
                                QStringLiteral(") não pode ser o conversor da conta do Patrimônio Líquido: a sua "
                                               "conta PCASP não é do grupo 23 (Patrimônio Líquido).");
    const db::Value proposto = contaConversora(atual);
    if (proposto.isNull())
        msg += QStringLiteral("\rCadastre em Tabelas → \"Plano de Contas\" uma conta do PCASP ") + kPcaspConversor +
               QStringLiteral(" (Superávits ou Déficits de Exercícios Anteriores) e informe o seu código como "
                              "conversor.");
    else
        msg += QStringLiteral("\rO conversor do Plano de Contas é a conta ") + QString::number(proposto.asInt()) +
               QStringLiteral(" (PCASP ") + kPcaspConversor + QStringLiteral(").");
    msg += QStringLiteral("\rNada foi importado.");
    return msg;
}

// The result maps each fonte to its signed balance. Rows without a fonte gather under the empty
// key, and a fonte whose rows cancel out stays in the map at zero; saldosAbertura removes it.
// `corte` is exclusive: 1 January of the open year takes in everything up to 31 December.
std::map<QString, Currency> saldosContaAnoAnterior(db::Database& anterior, int conta, const QDate& corte)
{
    // Opening rows whatever their date; then the movements before the
    // cut-off: a transfer leaves the account in CODCONTA and enters the one
    // in CHAVE; a "+" row enters when it is an extra-budget receipt, a
    // revenue receipt or a reversed deduction, and leaves otherwise; any
    // other row leaves when TPLANCAMENTO is 1 and comes back otherwise. Each
    // row counts under its own fonte (TPPAGO).
    std::map<QString, Currency> saldos;
    // Both queries add into the same map, so the opening and the movement of a fonte end as one
    // figure. The key is trimmed so that a padded code and a plain one do not become two fontes.
    auto somar = [&](const QString& sql, const db::Params& params) {
        db::Query q(anterior);
        q.setSql(sql);
        q.bind(params);
        q.open();
        for (; !q.eof(); q.next())
            saldos[q.field(0).asString().trimmed()] += q.field(1).asCurrency();
    };
    // Mirrors ladosAbertura: the account adds the amount when it stands in CODCONTA and subtracts
    // it when it stands in CHAVE.
    somar(QStringLiteral("select TPPAGO, sum(case when CODCONTA = :a then VALOR else -VALOR end) from TBCAIXA "
                         "where RD = 0 and OE = 0 and (CODCONTA = :a or CHAVE = :a) group by TPPAGO"),
          {{"a", conta}});
    // RD 0 is left out because the first query has counted the openings already. Transfers are
    // tested before DC, so their sign depends only on the side the account is on. A null
    // TIPO_LAN_REC counts as 0 and meets neither OE 1 condition, so such a "+" row subtracts.
    // Example: an opening of 1000, a payment of 300 (DC not "+", TPLANCAMENTO 1) and a reversal of
    // 50 (TPLANCAMENTO 2) leave 750.
    somar(
        QStringLiteral("select TPPAGO, sum(case "
                       "when RD = 3 then case when CODCONTA = :a then -VALOR when CHAVE = :a then VALOR else 0 end "
                       "when DC = '+' then case when (OE = 2 and TPLANCAMENTO = 1) "
                       "or (OE = 1 and TPLANCAMENTO = 1 and coalesce(TIPO_LAN_REC, 0) = 1) "
                       "or (OE = 1 and TPLANCAMENTO = 2 and coalesce(TIPO_LAN_REC, 0) > 1) then VALOR else -VALOR end "
                       "else case when TPLANCAMENTO = 1 then -VALOR else VALOR end end) "
                       "from TBCAIXA where DATAMOV < :corte and RD not in (0, 4) and RETENCAO = 'N' "
                       "and (CODCONTA = :a or CHAVE = :a) group by TPPAGO"),
        {{"a", conta}, {"corte", corte}});
    return saldos;
}

QString fonteDoExercicio(const QString& fonteAnterior, int anoExercicio)
{
    // 2022 is the first exercise of the new table; later ones inherit its
    // codes, some of which are old codes of another meaning (540).
    bool numero = false;
    const int antiga = fonteAnterior.trimmed().toInt(&numero);
    // nova stays empty in three cases that all keep the previous code, trimmed: the exercise is
    // not 2022, the code is not a number, or fonte2022 gives nothing for it.
    const QString nova = anoExercicio == 2022 && numero ? fonte2022(antiga) : QString();
    return nova.isEmpty() ? fonteAnterior.trimmed() : nova;
}

namespace {

// The opening each related account had in the previous exercise, as the
// movement of its managing unit.
std::map<ChaveMovimento, MovimentoAnterior> movimentosBancarios(db::Database& anterior, db::Database& atual,
                                                                db::Transaction& t, const std::vector<ParContas>& pares)
{
    std::map<ChaveMovimento, MovimentoAnterior> movimentos;
    for (const ParContas& p : pares) {
        db::Query q(anterior);
        q.setSql(QStringLiteral("select first 1 VALOR, MMAA from TBCAIXA where RD = 0 and OE = 0 and "
                                "CODCONTA = :a and CODCONTA in (%1) order by CODIGO")
                     .arg(kContasBancarias));
        q.bind("a", p.codigoAnterior.toInt());
        q.open();
        // An account without such an opening, or with one of zero, adds no movement.
        if (q.eof() || q.field(0).asCurrency().isZero())
            continue;
        const QString und =
            unidadeDoGrupo(atual, t,
                           atual.value(QStringLiteral("select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"),
                                       {{"c", p.codigoAnterior.toInt()}}, &t));
        // The month part becomes "00", so an opening with MMAA "012023" is filed under "002023",
        // apart from any real month of that year. When two previous accounts are paired with one
        // current account, they meet in the same key and their openings add up.
        MovimentoAnterior& m =
            movimentos[{p.codigoAtual.toInt(), QStringLiteral("00") + q.field(1).asString().mid(2, 4), und, 1}];
        m.temValor = true;
        m.valor += q.field(0).asCurrency();
    }
    return movimentos;
}

// The balance of a previous-year bank account by the fonte it opens under
// in the open exercise: the previous fontes converted, two that become one
// summed, and the fontes at zero left out.
std::map<QString, Currency> saldosAbertura(db::Database& anterior, int conta, const QDate& corte,
                                           const DadosImportacao& d)
{
    std::map<QString, Currency> saldos;
    // Converting and adding happen together because the conversion can send two previous fontes to
    // one new code; assigning instead of adding would lose the first.
    for (const auto& [fonte, saldo] : saldosContaAnoAnterior(anterior, conta, corte))
        saldos[fonte.isEmpty() ? fonte : fonteDoExercicio(fonte, d.anoExercicio.toInt())] += saldo;
    // Done after the sums, since fontes that are not zero by themselves can cancel once joined:
    // +100.00 and -100.00 under the same new code leave nothing to open.
    std::erase_if(saldos, [](const auto& s) { return s.second.isZero(); });
    return saldos;
}

// The account opens holding the fonte, so it lists it among its own (as a
// transfer does) when it does not yet.
void vincularFonte(db::Database& atual, db::Transaction& t, int conta, const QString& fonte)
{
    // RDB$DATABASE has exactly one row in Firebird, so the select yields one row or none and the
    // insert happens only when the link is missing. An existing link is left as it is, whatever
    // its ATIVA.
    atual.execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) select :c, :f, 'S' from RDB$DATABASE "
                                 "where not exists (select 1 from TBTPPAGO where PCONTAS = :c and TPPAGO = :f)"),
                  {{"c", conta}, {"f", fonte}}, &t);
}

} // namespace

// Writes one opening row for each account and fonte with a balance, then the bank movement, and
// last updates a figure in the previous year's database. That last step is outside the
// transaction: a false result may therefore mean that the openings are already in place and only
// the update failed.
bool importarSaldosBancarios(db::Database& anterior, db::Database& atual, const std::vector<ParContas>& pares,
                             int conversor, const DadosImportacao& d)
{
    if (!conversorAceito(atual, conversor))
        return false;
    const QDate corte(d.anoExercicio.toInt(), 1, 1);
    try {
        // An exception that leaves this body undoes the deletions together with the new rows, so
        // the year is not left without its openings.
        atual.atomically([&](db::Transaction& t) {
            // Every bank account, so a repeated run replaces all its rows.
            excluirAberturas(atual, t, kContasBancarias);
            atual.execute(QStringLiteral("delete from TBMOVEXERCANT where TIPO = 1"), {}, &t);
            // Read after the deletion and counted in memory from here on; asking again for each
            // row would cost a query a row.
            int codigo = proximoCodigo(atual, t, QStringLiteral("TBCAIXA"));
            for (const ParContas& p : pares) {
                const int contaAtual = p.codigoAtual.toInt();
                for (const auto& [fonte, saldo] : saldosAbertura(anterior, p.codigoAnterior.toInt(), corte, d)) {
                    LinhaAbertura l;
                    ladosAbertura(l, contaAtual, conversor, saldo);
                    // Taken from the account debited, which is the converter when the balance is
                    // negative, so ladosAbertura has to come first.
                    l.tplancamento = atual
                                         .value(QStringLiteral("select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"),
                                                {{"c", l.codconta}}, &t)
                                         .asInt();
                    // A balance whose rows named no fonte opens under the
                    // first active one of the account debited.
                    l.tppago = !fonte.isEmpty()
                                   ? fonte
                                   : atual
                                         .value(QStringLiteral("select first 1 TPPAGO from TBTPPAGO where ATIVA = "
                                                               "'S' and PCONTAS = :c order by TPPAGO"),
                                                {{"c", l.codconta}}, &t)
                                         .asString()
                                         .trimmed();
                    // Built before the checks because two different failures below start with the
                    // same words.
                    const QString conta = QStringLiteral("Não foi possível importar o Saldo da conta: ") +
                                          QString::number(l.codconta) + QStringLiteral("\rValor R$: ") +
                                          l.valor.format();
                    if (l.tppago.isEmpty()) {
                        // A missing fonte is not a failure of the import: the operator is told,
                        // this balance is left out, and the remaining ones go on. The final result
                        // can still be true.
                        ui().error(conta + QStringLiteral(". Uma vez que a mesma se encontra sem FONTE de recurso "
                                                          "relacionada."));
                        continue;
                    }
                    // Linked to the paired account and not to l.codconta, which is the converter
                    // for a negative balance. A fonte taken from the account's own list needs no
                    // link.
                    if (!fonte.isEmpty())
                        vincularFonte(atual, t, contaAtual, fonte);
                    l.detalheFt = detalheFonte(l.tppago);
                    l.codigo = codigo;
                    // Only here is it known which account failed. The operator is told, then the
                    // exception goes on so that the transaction is undone; for a database failure
                    // the outer catch adds the reason in a second message.
                    try {
                        gravarAbertura(atual, t, l, d);
                    } catch (...) {
                        ui().error(conta);
                        throw;
                    }
                    // The code moves on only after a row is written, so a balance skipped above
                    // leaves no gap. An exception from the hook undoes the whole import.
                    depoisDaLinha(d, codigo++);
                }
            }
            // Works on all the pairs again and not on the rows just written: an account whose
            // balance was left out for lack of a fonte still gets its movement.
            gravarMovimentos(atual, t, movimentosBancarios(anterior, atual, t, pares), d);
        });
    } catch (const db::DbError& e) {
        ui().error(QStringLiteral("Não foi possível gravar as informações dos Saldo da Conta bancárias") +
                   QLatin1Char('\r') + db::motivoFalhaBanco(e, &atual));
        return false;
    }
    // The previous exercise's FUNDEB parameter: its own database, its own
    // transaction, once the open year holds the new rows.
    try {
        // The sum over no rows is null, so the figure becomes null when no opening row belongs to
        // a bank account with TPESPECIAL 1. The update has no condition and reaches every row of
        // the table.
        anterior.execute(QStringLiteral("update TBINFOR_REORGF set VL_SD_FIN_FUNDEB = (select sum(VALOR) from "
                                        "TBCAIXA where RD = 0 and OE = 0 and CODCONTA in (select CODIGO from "
                                        "TBPCONTAS where TPESPECIAL = 1 and TIPOCONTA = '1'))"));
    } catch (const db::DbError& e) {
        // The new year holds its rows already; what failed is the FUNDEB
        // figure the previous year keeps.
        ui().error(QStringLiteral("Não foi possível gravar as informações dos Saldo da Conta bancárias") +
                   QLatin1Char('\r') + QStringLiteral("Exercício de ") + QString::number(d.anoAnterior()) +
                   QStringLiteral(": ") + db::motivoFalhaBanco(e, &anterior));
        return false;
    }
    ui().info(QStringLiteral("Importação dos Saldos das Contas Bancárias Realizado com Sucesso."));
    return true;
}

namespace {

// The payment kind of an opening row: the account's first, or the default
// source registered for it when it has none (left empty when that fails).
QString tipoPagamentoAbertura(db::Database& atual, db::Transaction& t, int codconta, const DadosImportacao& d)
{
    // Inactive links count here too, unlike in the bank import, which asks for ATIVA = 'S'.
    QString tppago = atual
                         .value(QStringLiteral("select first 1 TPPAGO from TBTPPAGO where PCONTAS = :c "
                                               "order by TPPAGO"),
                                {{"c", codconta}}, &t)
                         .asString()
                         .trimmed();
    if (tppago.isEmpty()) {
        // The default follows the format in use: two digits when versaoFonte is "1", three
        // otherwise.
        const QString fonte = d.versaoFonte == QLatin1String("1") ? QStringLiteral("00") : QStringLiteral("001");
        try {
            atual.execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values (:c, "
                                         ":f, 'S')"),
                          {{"c", codconta}, {"f", fonte}}, &t);
            // Set only after the insert succeeds, so the row never names a fonte that the account
            // does not list. The next row of the same account finds the new link and does not
            // insert it again.
            tppago = fonte;
        } catch (const db::DbError&) {
            // The row is written without a source, as before.
        }
    }
    return tppago;
}

// The opening rows of the extra-budget accounts, per work group.
void gravarAberturasExtra(db::Database& anterior, db::Database& atual, db::Transaction& t,
                          const std::vector<ParContas>& pares, int conversor, const DadosImportacao& d)
{
    int codigo = proximoCodigo(atual, t, QStringLiteral("TBCAIXA"));
    // The gauge goes over the pairs twice: the opening rows, then the
    // monthly movement.
    int feitos = 0;
    avancar(d, 0, 2 * static_cast<int>(pares.size()));
    for (const ParContas& p : pares) {
        // Per work group: the opening rows, and the payments (restos a
        // pagar left out) and receipts through the group's bank
        // accounts, reversals negative.
        db::Query q(anterior);
        // The balance is debits minus credits: openings with the account in CODCONTA, less
        // openings with it in CHAVE, plus payments, less receipts. With 500 opened in CHAVE, 300
        // paid and 200 received, it gives 0 - 500 + 300 - 200 = -400, so the converter is debited
        // and the account credited with 400. Each group is worked out separately, so one account
        // may open with several rows.
        q.setSql(
            QStringLiteral("select distinct o.GRUPO_CONT, "
                           "coalesce((select sum(VALOR) from TBCAIXA where RD = 0 and OE = 0 and CODCONTA = :p "
                           "and TPLANCAMENTO = o.GRUPO_CONT), 0) - "
                           "coalesce((select sum(VALOR) from TBCAIXA where RD = 0 and OE = 0 and CHAVE = :p "
                           "and TPLANCAMENTO = o.GRUPO_CONT), 0) + "
                           "coalesce((select sum(VALOR * (case when TPLANCAMENTO = 1 then 1 else -1 end)) from TBCAIXA "
                           "where RD = 2 and OE = 2 and NEMP_RP is null and CHAVE = :p and CODCONTA in (select CODIGO "
                           "from TBPCONTAS where TIPOCONTA = '1' and GRUPO_CONTA = o.GRUPO_CONT)), 0) - "
                           "coalesce((select sum(VALOR * (case when TPLANCAMENTO = 1 then 1 else -1 end)) from TBCAIXA "
                           "where RD = 1 and OE = 2 and CHAVE = :p and CODCONTA in (select CODIGO from TBPCONTAS "
                           "where TIPOCONTA = '1' and GRUPO_CONTA = o.GRUPO_CONT)), 0) "
                           "from TBORGAO o order by o.GRUPO_CONT"));
        q.bind("p", p.codigoAnterior.toInt());
        q.open();
        for (; !q.eof(); q.next()) {
            const Currency saldo = q.field(1).asCurrency();
            if (saldo.isZero())
                continue;
            LinhaAbertura l;
            ladosAbertura(l, p.codigoAtual.toInt(), conversor, saldo);
            l.tplancamento = q.field(0).asInt();
            l.tppago = tipoPagamentoAbertura(atual, t, l.codconta, d);
            l.detalheFt = detalheFonte(l.tppago);
            l.codigo = codigo;
            // A row the database refuses costs only that row: the failure is caught inside the
            // loop, the operator is warned, and the transaction goes on with the next group.
            bool gravada = true;
            try {
                gravarAbertura(atual, t, l, d);
            } catch (const db::DbError&) {
                gravada = false;
                // The description comes from the previous year's chart, the one in which this code
                // is valid.
                const ContaRelacionavel c{
                    p.codigoAnterior.toInt(),
                    anterior
                        .value(QStringLiteral("select DESCRICAO from TBPCONTAS where CODIGO = :c"),
                               {{"c", p.codigoAnterior.toInt()}})
                        .asString()};
                ui().warning(QStringLiteral("Não foi possível importar o Saldo da conta Extra ") +
                                 QString::number(c.codigo) + QLatin1Char('-') + c.descricao +
                                 QStringLiteral("\rValor R$: ") + l.valor.format(),
                             kCaptionSistema);
            }
            // Stays outside the try so that an exception from the hook ends the import instead of
            // being taken for a refused row. The code of a refused row is used by the next one.
            if (gravada)
                depoisDaLinha(d, codigo++);
        }
        avancar(d, ++feitos, 2 * static_cast<int>(pares.size()));
    }
}

// The monthly movement per managing unit, for the months the account moved
// through a bank account of that unit.
std::map<ChaveMovimento, MovimentoAnterior> movimentosExtra(db::Database& anterior, const std::vector<ParContas>& pares,
                                                            const DadosImportacao& d)
{
    std::map<ChaveMovimento, MovimentoAnterior> movimentos;
    const int total = 2 * static_cast<int>(pares.size());
    // Starts where gravarAberturasExtra stopped: with 10 pairs, that pass moves the gauge from 0
    // to 10 and this one from 11 to 20. Both must therefore receive the same list.
    int feitos = static_cast<int>(pares.size());
    for (const ParContas& p : pares) {
        db::Query q(anterior);
        // Each line is a month and a managing unit in which the account moved (OE 2) through an
        // account of the unit's groups. The four sums are the opening debits, the opening credits,
        // the month's payments and the month's receipts, reversals subtracted. %1 is a condition
        // written on o.UND_GESTORA, so each sum is limited to the groups of the unit of its own
        // line.
        q.setSql(
            QStringLiteral("select c.MMAA, o.UND_GESTORA, "
                           "(select sum(VALOR) from TBCAIXA where CODCONTA = c.CHAVE and OE = 0 and MMAA = c.MMAA "
                           "and TPLANCAMENTO in %1), "
                           "(select sum(VALOR) from TBCAIXA where CHAVE = c.CHAVE and OE = 0 and MMAA = c.MMAA and "
                           "TPLANCAMENTO in %1), "
                           "(select sum(case when TPLANCAMENTO = 1 then VALOR when TPLANCAMENTO = 2 then -VALOR end) "
                           "from TBCAIXA where CHAVE = c.CHAVE and RD = 2 and OE = 2 and MMAA = c.MMAA and CODCONTA "
                           "in (select CODIGO from TBPCONTAS where GRUPO_CONTA in %1)), "
                           "(select sum(case when TPLANCAMENTO = 1 then VALOR when TPLANCAMENTO = 2 then -VALOR end) "
                           "from TBCAIXA where CHAVE = c.CHAVE and RD = 1 and OE = 2 and MMAA = c.MMAA and CODCONTA "
                           "in (select CODIGO from TBPCONTAS where GRUPO_CONTA in %1)) "
                           "from TBCAIXA c, TBPCONTAS p, TBORGAO o where c.CODCONTA = p.CODIGO and p.GRUPO_CONTA = "
                           "o.GRUPO_CONT and c.OE = 2 and c.CHAVE = :p group by c.CHAVE, c.MMAA, o.UND_GESTORA "
                           "order by c.MMAA, o.UND_GESTORA")
                .arg(gruposContaDaUnidade(QStringLiteral("o.UND_GESTORA"))));
        q.bind("p", p.codigoAnterior.toInt());
        q.open();
        for (; !q.eof(); q.next()) {
            const QString mmaa = q.field(0).asString();
            const QString und = q.field(1).asString();
            const Currency debIni = q.field(2).asCurrency(), credIni = q.field(3).asCurrency();
            const Currency debMes = q.field(4).asCurrency(), credMes = q.field(5).asCurrency();
            // Opening rows carry January's MMAA, so only the line of month 01 can hold them. They
            // are filed under month "00" to stay apart from January's own movement: "012023" gives
            // the opening to "002023" and the movement to "012023".
            if (mmaa.left(2) == QLatin1String("01") && (!debIni.isZero() || !credIni.isZero())) {
                MovimentoAnterior& m =
                    movimentos[{p.codigoAtual.toInt(), QStringLiteral("00") + mmaa.mid(2, 4), und, 2}];
                m.debito += debIni;
                m.credito += credIni;
            }
            if (!debMes.isZero() || !credMes.isZero()) {
                MovimentoAnterior& m = movimentos[{p.codigoAtual.toInt(), mmaa, und, 2}];
                // Added and not assigned because two previous accounts may be paired with the same
                // current one.
                m.debito += debMes;
                m.credito += credMes;
            }
        }
        avancar(d, ++feitos, total);
    }
    return movimentos;
}

// The pairs whose balance is carried: a restos a pagar account, of either
// year, carries none (the new year's journal opens the restos from the
// restos register, and an opening row would book that liability again).
std::vector<ParContas> semContasRestos(db::Database& anterior, db::Database& atual, db::Transaction& t,
                                       const std::vector<ParContas>& pares)
{
    // The same condition is asked of each database with its own code for the account, since the
    // codes of a pair may differ. One match on either side is enough to drop the pair.
    const QString sql = QStringLiteral("select count(*) from TBPCONTAS where CODIGO = :c and ") + kFiltroContasRestos;
    std::vector<ParContas> r;
    for (const ParContas& p : pares)
        if (anterior.value(sql, {{"c", p.codigoAnterior.toInt()}}).asInt() == 0 &&
            atual.value(sql, {{"c", p.codigoAtual.toInt()}}, &t).asInt() == 0)
            r.push_back(p);
    return r;
}

} // namespace

// Replaces the extra-budget openings and the movement of TIPO 2 in one transaction. A single
// opening row refused by the database is only warned about and the result is still true; false
// means that the converter was refused or that a database failure undid everything.
bool importarSaldosExtraorcamentarios(db::Database& anterior, db::Database& atual, const std::vector<ParContas>& pares,
                                      int conversor, const DadosImportacao& d)
{
    if (!conversorAceito(atual, conversor))
        return false;
    try {
        atual.atomically([&](db::Transaction& t) {
            // The openings of every extra-budget account go, those of the
            // restos a pagar accounts too.
            excluirAberturas(atual, t, kContasExtra);
            atual.execute(QStringLiteral("delete from TBMOVEXERCANT where TIPO = 2"), {}, &t);
            // Filtered once and passed to both passes, so openings and movement cover the same
            // accounts and the gauge has the same total in both.
            const std::vector<ParContas> levados = semContasRestos(anterior, atual, t, pares);
            gravarAberturasExtra(anterior, atual, t, levados, conversor, d);
            gravarMovimentos(atual, t, movimentosExtra(anterior, levados, d), d);
        });
    } catch (const db::DbError& e) {
        // The gauge is put back before the message, so it does not stand half full while the
        // operator reads it.
        avancar(d, 0, 0);
        ui().error(QStringLiteral("Erro na importação dos Saldo Extraorçamentário!") + QLatin1Char('\r') +
                       db::motivoFalhaBanco(e, &atual),
                   QStringLiteral("Aviso"));
        return false;
    }
    ui().info(QStringLiteral("Importação dos Saldos das Contas Extraorçamentárias Concluida. Confira as informações."));
    avancar(d, 0, 0);
    return true;
}

// Takes no converter because it writes no opening rows: it removes the ones these accounts have
// and records their transfers month by month as movement of TIPO 3.
bool importarContasTransferencia(db::Database& anterior, db::Database& atual, const std::vector<ParContas>& pares,
                                 const DadosImportacao& d)
{
    try {
        atual.atomically([&](db::Transaction& t) {
            excluirAberturas(atual, t, kContasTransferencia);
            atual.execute(QStringLiteral("delete from TBMOVEXERCANT where TIPO = 3"), {}, &t);
            std::map<ChaveMovimento, MovimentoAnterior> movimentos;
            // One step a pair, of the pairs and three more.
            int feitos = 0;
            // The three extra steps are not counted one by one; they keep the gauge short of full
            // while gravarMovimentos writes, and the reset after the transaction ends it.
            const int total = static_cast<int>(pares.size()) + 3;
            avancar(d, 0, total);
            for (const ParContas& p : pares) {
                // Sent (the account in CODCONTA) is a credit, received a
                // debit; the managing unit is the other account's.
                db::Query q(anterior);
                // The second column is 1 when the account sent the money, and the join then looks
                // up the other side of the transfer. It is a left join, so a transfer whose other
                // account is not in the chart still counts, with a null group and therefore no
                // managing unit.
                q.setSql(QStringLiteral(
                    "select c.MMAA, case when c.CODCONTA = :p then 1 else 0 end, o.GRUPO_CONTA, sum(c.VALOR) "
                    "from TBCAIXA c left join TBPCONTAS o on o.CODIGO = case when c.CODCONTA = :p then c.CHAVE "
                    "else c.CODCONTA end where c.RD = 3 and c.OE = 3 and (c.CODCONTA = :p or c.CHAVE = :p) "
                    "group by 1, 2, 3 order by 1, 2, 3"));
                q.bind("p", p.codigoAnterior.toInt());
                q.open();
                for (; !q.eof(); q.next()) {
                    const QString und = unidadeDoGrupo(atual, t, q.field(2));
                    // Groups that belong to the same unit share a key, so their sums meet in one
                    // row. Of 500 sent and 200 received in "032023" with one unit, the row keeps
                    // credit 500 and debit 200; they are not netted.
                    MovimentoAnterior& m = movimentos[{p.codigoAtual.toInt(), q.field(0).asString(), und, 3}];
                    (q.field(1).asInt() == 1 ? m.credito : m.debito) += q.field(3).asCurrency();
                }
                avancar(d, ++feitos, total);
            }
            gravarMovimentos(atual, t, movimentos, d);
        });
    } catch (const db::DbError& e) {
        avancar(d, 0, 0);
        ui().error(QStringLiteral("Erro na importação no movimento das Contas de Transferência!") + QLatin1Char('\r') +
                       db::motivoFalhaBanco(e, &atual),
                   QStringLiteral("Aviso"));
        return false;
    }
    avancar(d, 0, 0);
    ui().info(QStringLiteral("Importação dos Saldos das Contas de Transferência Concluida. Confira as informações."));
    return true;
}

namespace {

// The current year's account of a PCASP account: the first one bound to it,
// or one made for it (numbered from `proximaConta`) when the PCASP account
// takes entries; null when it does not.
db::Value contaDoPcasp(db::Database& atual, db::Transaction& t, const QString& contabil, int& proximaConta,
                       const DadosImportacao& d)
{
    // Read inside the transaction, so an account made for an earlier line is found here and not
    // made twice.
    db::Value conta = atual.value(QStringLiteral("select first 1 CODIGO from TBPCONTAS where "
                                                 "CONTABIL_PCASP = :c order by CODIGO"),
                                  {{"c", contabil}}, &t);
    if (conta.isNull()) {
        const db::Value descricao =
            atual.value(QStringLiteral("select DESCRICAO from TBCONTABIL_PCASP where CODIGO = :c and "
                                       "ESCRITURACAO = 'S'"),
                        {{"c", contabil}}, &t);
        // Null means that the PCASP account is unknown this year, takes no entries or has no
        // description; the caller then leaves the line out without a message.
        if (descricao.isNull())
            return {};
        // proximaConta is a reference, so the number used here is not offered to the next account
        // made in the same run.
        conta = proximaConta++;
        // The new account takes its own code as COD_EXERCANT, and its description is cut to 50
        // characters. CONTABIL_PCASP ties it to the PCASP account, which is how the next search
        // finds it.
        atual.execute(QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, TPESPECIAL, "
                                     "EXTRAORC, TRANSFERENCIA, RPEXERCICIO, NS, CA, TIPOCONTA, OPERADOR, DATACAD, "
                                     "MMAA, RETENCAO, CONTABIL_PCASP, GRUPOPCASP, COD_EXERCANT) values (:codigo, "
                                     "'10000000000', :descricao, 'S', 0, 0, 0, 'N', '2', '1', '7', :operador, "
                                     ":hoje, :mmaa, '0', :contabil, '00000', :codigo)"),
                      {{"codigo", conta},
                       {"descricao", descricao.asString().left(50)},
                       {"operador", d.cpfOperador},
                       {"hoje", d.hoje},
                       {"mmaa", d.competencia},
                       {"contabil", contabil}},
                      &t);
    }
    return conta;
}

} // namespace

// `linhasSql` runs on the previous year's database and must return the columns CONTABIL,
// UND_GESTORA, VL_DEB and VL_CRED. Accounts are matched by PCASP code and not by pairs, so a
// missing one can be created on the way.
bool importarSaldosNaoCirculante(db::Database& anterior, const QString& linhasSql, db::Database& atual, int conversor,
                                 const DadosImportacao& d)
{
    if (!conversorAceito(atual, conversor))
        return false;
    struct Linha {
        QString contabil, und;
        // Debits minus credits: positive for a debit balance, as ladosAbertura expects.
        Currency saldo;
    };
    const QString erro = QStringLiteral("Erro na importação dos saldos de abertura do Ativo não circulante do "
                                        "exercício de ") +
                         QString::number(d.anoAnterior()) + QLatin1Char('!');
    std::vector<Linha> linhas;
    QStringList semOrgao; // managing units with balances and no órgão this year
    // The reading is inside the try as well, so a failure in the previous year's query gets the
    // same message. All lines are in memory before the transaction on the open year begins.
    try {
        db::Query q(anterior);
        q.setSql(linhasSql);
        q.open();
        for (; !q.eof(); q.next())
            linhas.push_back(
                {q.field(QStringLiteral("CONTABIL")).asString(), q.field(QStringLiteral("UND_GESTORA")).asString(),
                 q.field(QStringLiteral("VL_DEB")).asCurrency() - q.field(QStringLiteral("VL_CRED")).asCurrency()});
        atual.atomically([&](db::Transaction& t) {
            // Emptied at the start of the body so that the list holds only the units this run of
            // it finds.
            semOrgao.clear();
            excluirAberturas(atual, t, kContasNaoCirculante);
            // Only codes below 10000 count, so accounts numbered above that range do not push the
            // new ones into it: with 812 and 10005 in the chart, the next is 813.
            int proximaConta = atual
                                   .value(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from TBPCONTAS "
                                                         "where CODIGO < 10000"),
                                          {}, &t)
                                   .asInt();
            int codigo = proximoCodigo(atual, t, QStringLiteral("TBCAIXA"));
            const QString tppago = d.versaoFonte == QLatin1String("1") ? QStringLiteral("00") : QStringLiteral("001");
            // Cut to 15 characters, and null instead of an empty text when there is no operator
            // name.
            const db::Value emitente = d.nomeOperador.isEmpty() ? db::Value() : db::Value(d.nomeOperador.left(15));
            for (const Linha& l : linhas) {
                const db::Value conta = contaDoPcasp(atual, t, l.contabil, proximaConta, d);
                if (conta.isNull())
                    continue;
                // Comes before the test for zero, so an account with nothing to open is still
                // found or created and gets its fonte.
                atual.execute(QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) select :c, '001', 'S' "
                                             "from RDB$DATABASE where not exists (select 1 from TBTPPAGO where "
                                             "PCONTAS = :c and TPPAGO = '001')"),
                              {{"c", conta}}, &t);
                if (l.saldo.isZero())
                    continue;
                // The work group of the unit's órgão with a group of its own
                // ("Grupo Distinto"), else of its first órgão: a unit whose
                // órgãos share one group keeps its non-current balances too.
                const db::Value grupo =
                    atual.value(QStringLiteral("select first 1 GRUPO_CONT from TBORGAO where UND_GESTORA = :u "
                                               "order by iif(AUTARQUIA = 'S', 0, 1), CODIGO"),
                                {{"u", l.und}}, &t);
                // Without an órgão there is no work group for the row. The balance is left out,
                // the unit is noted once however many lines it has, and the import goes on.
                if (grupo.isNull()) {
                    if (!semOrgao.contains(l.und))
                        semOrgao << l.und;
                    continue;
                }
                LinhaAbertura a;
                ladosAbertura(a, conta.asInt(), conversor, l.saldo);
                // The code is taken before the write: here a refused row ends the whole import, so
                // no gap can remain.
                a.codigo = codigo++;
                a.tplancamento = grupo.asInt();
                a.tppago = tppago;
                a.detalheFt = QStringLiteral("0000");
                a.nomeEmitente = emitente;
                gravarAbertura(atual, t, a, d);
                depoisDaLinha(d, a.codigo);
            }
        });
    } catch (const db::DbError& e) {
        ui().error(erro + QLatin1Char('\r') + db::motivoFalhaBanco(e, &atual), QStringLiteral("Aviso"));
        return false;
    }
    QString fim = QStringLiteral("Importação dos saldos de abertura do Ativo não circulante realizada. Por favor "
                                 "confira os dados!");
    // Units left out do not turn the result into false; the success message lists them so that the
    // operator can register the órgãos and run the import again.
    if (!semOrgao.isEmpty())
        fim += QStringLiteral("\nAs unidades gestoras abaixo não têm órgão cadastrado neste exercício e seus saldos "
                              "não foram importados:\n") +
               semOrgao.join(u'\n');
    ui().info(fim);
    return true;
}

} // namespace tavrin
