/*
 * Writes, alters, reverses and lists the extra-budget rows of TBCAIXA, where OE = 2 marks the
 * kind, RD tells receipts (1) from expenses (2) and TPLANCAMENTO tells entries (1) from reversals
 * (2). A save builds the row, runs the table's rules on it, asks the user, checks the dates and
 * only then opens the serialised transaction in which the codes are taken. Withheld receipts that
 * carry a commitment are grouped into guides, ticked in SelecaoRetencoes and paid by
 * salvarDespesaExtra, one row per guide. What is left of a guide is not stored: it is summed from
 * the rows each time. Saving functions show their refusals themselves, while the reversal
 * functions throw RecusaCaixa to the caller.
 */
#include "treasury/ExtraOrcamentaria.h"

#include "core/Contexto.h"
#include "core/CurrencyFormat.h"
#include "core/Mensagens.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "shell/Acesso.h"
#include "treasury/FormularioCaixa.h"

namespace tavrin {

namespace {

void erro(const QString& texto)
{
    ui().message(kCaptionSistema, texto, MsgIcon::Error);
}

// Zero-pads to seven digits, 42 giving 0000042. The width is part of the reversal list's layout,
// since idDaLinhaExtra reads back exactly seven characters.
QString seteDigitos(int n)
{
    return formatInteger(n, u"0000000");
}

// The latest date wins, and among rows of the same day the highest CODIGO, so one row at most
// comes back. Only accounts of the work group with TIPOCONTA '1' and CONTA filled are looked at.
const QString kSqlUltimoExtra = QStringLiteral(R"(
select first 1 HISTORICO, FORNECEDOR from TBCAIXA
 where CHAVE = :chave and RD = :rd
   and CODCONTA in (select CODIGO from TBPCONTAS where TIPOCONTA = '1' and CONTA is not null and GRUPO_CONTA = :grupo)
 order by DATAMOV desc, CODIGO desc)");

// The %1 takes the optional filters on ID and CHAVE. ESTORNO_ID goes through coalesce because a
// single null inside a "not in" list would make the test unknown for the unlisted rows, and they
// would vanish from the result.
const QString kSqlParaEstorno = QStringLiteral(R"(
select c.ID, c.CODIGO, c.CODCONTA, c.CHAVE, c.DATAMOV, c.VALOR from TBCAIXA c, TBFORNEC f
 where c.FORNECEDOR = f.CPFCNPJ and c.OE = 2 and c.RETENCAO = 'N' and c.TPLANCAMENTO = 1 %1
   and c.MMAA = :mmaa and c.RD = :lado
   and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)
   and c.ID not in (select coalesce(ESTORNO_ID, 0) from TBCAIXA where OE = 2 and TPLANCAMENTO = 2 and RD = :lado)
 order by c.DATAMOV, c.ID)");

// Inside the writing transaction: still an unreversed entry of the side.
const QString kSqlAindaEstornavel = QStringLiteral(R"(
select count(*) from TBCAIXA c
 where c.ID = :id and c.RD = :lado and c.OE = 2 and c.TPLANCAMENTO = 1 and c.RETENCAO = 'N'
   and not exists (select 1 from TBCAIXA e where e.ESTORNO_ID = c.ID and e.OE = 2 and e.TPLANCAMENTO = 2))");

// The reversal is a copy of the entry with TPLANCAMENTO 2 and ESTORNO_ID pointing at it; VALOR
// keeps its sign, so whoever sums must subtract by TPLANCAMENTO. The parameters in the select list
// are cast because the database cannot infer their type there. Being an insert from a select, it
// writes nothing when the ID does not exist.
const QString kSqlInserirEstorno = QStringLiteral(R"(
insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, RD, OE, DC, DATAMOV, VALOR, FORNECEDOR, DOC, HISTORICO, RETENCAO,
                     TPPAGO, MMAA, OPERADOR, DATACAD, TPLANCAMENTO, ESTORNO_ID, DOC_DEBAUT, CHEQUE, COMPETENCIA_REF,
                     ANO_REF_EXTRA, NOME_EMITENTE, FT_EXERCICIO, DETALHE_FT, NEMP, PARCELA, NEMP_RP, ANO_RP)
select cast(:codigo as integer), CHAVE, CODCONTA, RD, OE, DC, cast(:data as date), VALOR, FORNECEDOR, DOC,
       cast(:historico as varchar(255)), RETENCAO, TPPAGO, cast(:mmaa as varchar(6)), cast(:cpf as varchar(11)),
       cast(:hoje as date), 2, ID, DOC_DEBAUT, CHEQUE, COMPETENCIA_REF, ANO_REF_EXTRA, cast(:nome as varchar(15)),
       FT_EXERCICIO, DETALHE_FT, NEMP, PARCELA, NEMP_RP, nullif(trim(ANO_RP), '')
  from TBCAIXA where ID = :id)");

// What was withheld for a parcel, less its reversals, less what expenses
// paid over, plus their reversals.
const QString kSomasGuia = QStringLiteral(R"(
  (select coalesce(sum(VALOR), 0) from TBCAIXA where RD = 1 and OE = 2 and CHAVE = c.CHAVE and PARCELA = c.PARCELA
      and TPLANCAMENTO = 1 and NEMP = c.NEMP) VLREC,
  (select coalesce(sum(VALOR), 0) from TBCAIXA where RD = 1 and OE = 2 and CHAVE = c.CHAVE and PARCELA = c.PARCELA
      and TPLANCAMENTO = 2 and NEMP = c.NEMP) VLESTREC,
  (select coalesce(sum(VALOR), 0) from TBCAIXA where RD = 2 and OE = 2 and CHAVE = c.CHAVE and PARCELA = c.PARCELA
      and TPLANCAMENTO = 1 and NEMP = c.NEMP) VLDESP,
  (select coalesce(sum(VALOR), 0) from TBCAIXA where RD = 2 and OE = 2 and CHAVE = c.CHAVE and PARCELA = c.PARCELA
      and TPLANCAMENTO = 2 and NEMP = c.NEMP) VLESTDESP)");

// One row per commitment and parcel of the extra account: %1 takes the four sums of kSomasGuia, %2
// the optional fonte filter. The period, fonte and work group choose which guides appear, but the
// sums depend on CHAVE, NEMP and PARCELA alone, so a payment made in another period still lowers
// the guide.
const QString kSqlGuias = QStringLiteral(R"(
select c.NEMP, c.PARCELA, c.CHAVE, min(c.MMAA) MMAA, min(c.DOC) DOC, %1
  from TBCAIXA c
 where c.RD = 1 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP is not null and c.CHAVE = :chave %2
   and c.MMAA <= :mmaa and c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)
 group by c.NEMP, c.PARCELA, c.CHAVE
 order by c.NEMP, c.PARCELA)");

// The balance of a single guide in one signed sum: 500 withheld, 20 of it reversed, 300 paid and
// 50 of the payment reversed leave 500 - 20 - 300 + 50 = 230. Without rows the outer coalesce
// gives zero instead of null.
const QString kSqlARecolher = QStringLiteral(R"(
select coalesce(sum(case when RD = 1 and TPLANCAMENTO = 1 then VALOR
                         when RD = 1 and TPLANCAMENTO = 2 then -VALOR
                         when RD = 2 and TPLANCAMENTO = 1 then -VALOR
                         when RD = 2 and TPLANCAMENTO = 2 then VALOR else 0 end), 0)
  from TBCAIXA where OE = 2 and RD in (1, 2) and CHAVE = :chave and NEMP = :nemp and PARCELA = :parcela)");

// Shared by receipts and expenses, after the user's confirmation, so that both are held to the
// same active period and current day.
bool datasValidas(const QDate& data, const OperadorExtra& op)
{
    return conferirDatasCaixa(data, op.competencia, op.hoje);
}

} // namespace

const QString kMsgRetencaoExtraAlterar = QStringLiteral("Alteração não permitida para Receita Extra de Retenção.");
const QString kMsgEstornoInvalido = QStringLiteral("Informações inválidas para a gravação!");
const QString kMsgInformeMotivoEstorno = QStringLiteral("Informe o motivo do estorno!");
const QString kMsgSemAcessoDemaisFontes =
    QStringLiteral("Você não possui acesso a esta funcionalidade. Solicite ao contador a autorização com o usuário e a "
                   "senha dele.");
const QString kMsgValorMaiorQueRetido = QStringLiteral(
    "O valor da Despesa Extraorçamentária não pode ser maior que o valor retido. O sistema irá fazer a correção.");
const QString kMsgErroGravar = QStringLiteral("Erro ao tentar gravar o arquivo. Por favor tente novamente.");

// The document number printed on a guide, such as RE-000123.00045 for code 123 of extra account
// 45. It contains the row's own code, so it can be built only once that code has been taken.
QString docGuiaExtra(const QString& prefixo, int codigo, int chave)
{
    return prefixo + u'-' + formatInteger(codigo, u"000000") + u'.' + formatInteger(chave, u"00000");
}

// The history and creditor of the account's last movement on the given side. Without such a
// movement, the result is left at its defaults.
UltimoExtra ultimoMovimentoExtra(db::Database& banco, int chave, int rd, int grupoTrabalho)
{
    db::Query q(banco);
    q.setSql(kSqlUltimoExtra);
    q.bind({{"chave", chave}, {"rd", rd}, {"grupo", grupoTrabalho}});
    q.open();
    UltimoExtra u;
    if (q.isEmpty())
        return u;
    u.historico = q.field("HISTORICO").asString();
    // The CR LF pair is replaced first, so that a Windows line break becomes one blank; replacing
    // the single characters first would leave two.
    u.historico.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    u.fornecedor = q.field("FORNECEDOR").asString().trimmed();
    return u;
}

// Trimmed, as a prefix test such as contaDeConsignacao would fail on a leading blank.
QString pcaspDaConta(db::Database& banco, int conta)
{
    return banco.value(QStringLiteral("select CONTABIL_PCASP from TBPCONTAS where CODIGO = :c"), {{"c", conta}})
        .asString()
        .trimmed();
}

QString descricaoDaConta(db::Database& banco, int conta)
{
    return banco.value(QStringLiteral("select DESCRICAO from TBPCONTAS where CODIGO = :c"), {{"c", conta}}).asString();
}

// ---------------------------------------------------------------- receipts

QString perguntaReceitaDeEmpenho(int exercicio)
{
    return QStringLiteral("Esta receita extra foi originada de empenhos do exercício de ") +
           QString::number(exercicio) + QStringLiteral(" ?");
}

namespace {

// The row that the rules check and the save inserts, built in one place so that both see the same
// fields. CODIGO and DOC are set later, inside the transaction.
LinhaCaixa linhaReceitaExtra(const EntradaReceitaExtra& e, const OperadorExtra& op)
{
    LinhaCaixa linha = linhaNovaCaixa(e, op,
                                      {{"TPLANCAMENTO", 1},
                                       {"RD", 1},
                                       {"OE", 2},
                                       {"DC", QStringLiteral("+")},
                                       {"CHEQUE", e.cheque},
                                       {"COMPETENCIA_REF", op.competencia},
                                       {"ANO_REF_EXTRA", QString::number(op.exercicio())}});
    // Only a receipt that came from a commitment carries NEMP and PARCELA. They are what later
    // makes it part of a guide, since kSqlGuias skips rows with a null NEMP.
    if (e.deEmpenho) {
        linha.push_back({"NEMP", e.nemp});
        linha.push_back({"PARCELA", e.parcela});
    }
    return linha;
}

// The save rules of an extra-budget row, as its window shows them. A
// receipt (a revenue form) shows the commitment it came from as a warning
// and any other fault as an error, then the required-fields message,
// naming the first field a rule finds missing, or the window's own (an
// account, a date) plainly. An expense shows its first fault alone. True
// when nothing failed.
bool conferirLinhaExtra(db::Database& banco, const LinhaCaixa& linha, bool faltaDaJanela, bool receita,
                        const QStringList& ignorar = {})
{
    // The failures are split by their text: a message beginning with kMsgCampoObrigatorio means a
    // missing field, and only the first of those is kept; all others go to proprias in the order
    // the rules gave them.
    QString faltando;
    std::vector<regras::FalhaRegra> proprias;
    for (regras::FalhaRegra& f : regras::falhasLinhaCaixa(banco, nullptr, linha, ctx().GrupoTrabalho)) {
        if (ignorar.contains(f.regra))
            continue;
        if (!f.mensagem.startsWith(kMsgCampoObrigatorio))
            proprias.push_back(std::move(f));
        else if (faltando.isEmpty())
            faltando = f.mensagem;
    }
    // For an expense, a rule's own message comes before a missing field, and the plain
    // required-fields text is left for when only the window found something missing.
    if (!receita) {
        if (!proprias.empty() || !faltando.isEmpty() || faltaDaJanela)
            erro(!proprias.empty() ? proprias.front().mensagem : faltando.isEmpty() ? kMsgCampoObrigatorio : faltando);
        return proprias.empty() && faltando.isEmpty() && !faltaDaJanela;
    }
    for (const regras::FalhaRegra& f : proprias)
        if (f.regra == u"caixa.receita-extra-de-empenho")
            ui().warning(f.mensagem, kCaptionSistema);
        else
            erro(f.mensagem);
    // The commitment message counts as a failure too, although it is shown as a warning: the
    // receipt is not saved after it.
    const bool falhou = faltaDaJanela || !proprias.empty() || !faltando.isEmpty();
    if (falhou)
        erro(faltando.isEmpty() ? kMsgCampoObrigatorio : faltando);
    return !falhou;
}

} // namespace

QString checarEmpenhoReceitaExtra(db::Database& banco, const EntradaReceitaExtra& e, const OperadorExtra& op)
{
    // A receipt that did not come from a commitment has nothing to check, and an empty text means
    // no objection.
    if (!e.deEmpenho)
        return {};
    const regras::ContextoRegra contexto{banco, nullptr, 0, 0, QString()};
    const LinhaCaixa linha = linhaReceitaExtra(e, op);
    // Runs that one rule alone on the row the save would build, so the answer matches what
    // conferirLinhaExtra later gets for the same entry.
    const auto f = regras::conferirRegraTesouraria(QStringLiteral("caixa.receita-extra-de-empenho"), contexto,
                                                   regras::LinhaRegra(linha));
    return f ? f->mensagem : QString();
}

// Returns the code of the new receipt, or 0 when a rule refuses it, the user declines, a date is
// not accepted or the write fails.
int salvarReceitaExtra(db::Database& banco, const EntradaReceitaExtra& e, const OperadorExtra& op)
{
    const LinhaCaixa linha = linhaReceitaExtra(e, op);
    if (!conferirLinhaExtra(banco, linha, e.chave == 0 || e.conta == 0 || !e.data.isValid(), true))
        return 0;
    // The short circuit matters: the dates are checked only after the user has said yes.
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao) || !datasValidas(e.data, op))
        return 0;
    int codigo = 0;
    try {
        executarSerializadoCaixa(banco, [&](db::Transaction& t) {
            // The code is taken inside the serialised transaction, so that two workstations do not
            // get the same one. The row is copied before it is numbered, leaving the captured one
            // untouched should the body run again.
            codigo = proximoCodigoCaixa(banco, t);
            LinhaCaixa l = linha;
            definirCampoCaixa(l, QStringLiteral("CODIGO"), codigo);
            definirCampoCaixa(l, QStringLiteral("DOC"), docGuiaExtra(QStringLiteral("RE"), codigo, e.chave));
            inserirLinhaCaixa(banco, t, l);
        });
    } catch (const RecusaCaixa& r) {
        // A refusal carries its own explanation for the user; a database error gets the general
        // message instead. Both end in 0, even if a code had already been taken.
        erro(r.texto());
        return 0;
    } catch (const db::DbError&) {
        erro(kMsgErroGravar);
        return 0;
    }
    return codigo;
}

// Follows the order of the save: rules, question, dates, then the write. CHEQUE is the one column
// handed over separately here.
bool alterarReceitaExtra(db::Database& banco, int codigo, const EntradaReceitaExtra& e, const OperadorExtra& op)
{
    // An alteration keeps the fonte, the creditor and the commitment the
    // receipt was saved with.
    if (!conferirLinhaExtra(banco, linhaReceitaExtra(e, op), e.chave == 0 || e.conta == 0 || !e.data.isValid(), true,
                            {QStringLiteral("caixa.fonte-da-conta"), QStringLiteral("caixa.fornecedor"),
                             QStringLiteral("caixa.receita-extra-de-empenho")}))
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao) || !datasValidas(e.data, op))
        return false;
    return alterarEntradaCaixa(banco, codigo, e, op, {{"CHEQUE", e.cheque}});
}

// ---------------------------------------------------------------- reversal

QString linhaMovimentoExtra(const MovimentoExtra& m)
{
    const QString valor = QStringLiteral(" ") + m.valor.format();
    // Fixed columns, counted from 0: id at 0-6, account at 12-16, extra account at 23-27, date at
    // 35-44 and value at 47-60. valorDaLinhaExtra and idDaLinhaExtra cut the text at these places,
    // so a change of width or gap must be made in them as well.
    return seteDigitos(m.id) + QString(5, u' ') + formatInteger(m.conta, u"00000") + QString(6, u' ') +
           formatInteger(m.chave, u"00000") + QString(7, u' ') + m.data.toString(u"dd/MM/yyyy") + QString(2, u' ') +
           valor.right(14).rightJustified(14, u' ');
}

// Reads back the 14 characters that linhaMovimentoExtra wrote at position 47. The thousands dots
// go before parsing, 1.234,56 becoming 1234,56, and text that cannot be parsed counts as zero.
Currency valorDaLinhaExtra(const QString& linha)
{
    QString texto = linha.mid(47, 14).trimmed();
    texto.remove(u'.');
    return Currency::parse(texto).value_or(Currency());
}

// The id is the first seven characters; leading zeros do no harm, and text that is not a number
// gives 0.
int idDaLinhaExtra(const QString& linha)
{
    return linha.left(7).toInt();
}

std::vector<MovimentoExtra> movimentosParaEstorno(db::Database& banco, int lado, const QString& identificador,
                                                  const QString& codigoExtra, const QString& competencia,
                                                  int grupoTrabalho)
{
    // At least one of the two codes must be typed. With both, the filters add up, so an ID
    // belonging to another extra account finds nothing.
    const QString id = identificador.trimmed();
    const QString extra = codigoExtra.trimmed();
    if (id.isEmpty() && extra.isEmpty())
        throw RecusaCaixa(lado == 1 ? QStringLiteral("Selecione a Código da Guia de Receita a ser extornada ou a "
                                                     "conta extra orçamentária.")
                                    : QStringLiteral("Selecione a Código da Guia de Despesa a ser extornada ou a "
                                                     "conta extra orçamentária."));
    if ((!id.isEmpty() && !somenteDigitos(id)) || (!extra.isEmpty() && !somenteDigitos(extra)))
        throw RecusaCaixa(kMsgCodigoNumerico);
    // Only fixed text is spliced into the statement; what the user typed travels as bound
    // parameters, each added together with its placeholder so that the two stay matched.
    QString filtros;
    db::Params p{{"mmaa", competencia}, {"lado", lado}, {"grupo", grupoTrabalho}};
    if (!id.isEmpty()) {
        filtros += QStringLiteral(" and c.ID = :id");
        p.push_back({"id", id.toLongLong()});
    }
    if (!extra.isEmpty()) {
        filtros += QStringLiteral(" and c.CHAVE = :chave");
        p.push_back({"chave", extra.toLongLong()});
    }
    db::Query q(banco);
    q.setSql(kSqlParaEstorno.arg(filtros));
    q.bind(p);
    q.open();
    std::vector<MovimentoExtra> r;
    for (; !q.eof(); q.next())
        r.push_back({static_cast<int>(q.field("ID").asInteger()), static_cast<int>(q.field("CODIGO").asInteger()),
                     static_cast<int>(q.field("CODCONTA").asInteger()), static_cast<int>(q.field("CHAVE").asInteger()),
                     q.field("DATAMOV").asDate(), q.field("VALOR").asCurrency()});
    return r;
}

bool estornoValido(const QDate& data, const QString& motivo, std::size_t movimentos)
{
    return data.isValid() && checarMotivoEstorno(motivo).isEmpty() && movimentos > 0;
}

// Blanks at the ends do not count: a reason needs five characters after trimming, so "erro" is
// refused. An empty result means the reason is accepted.
QString checarMotivoEstorno(const QString& motivo)
{
    return motivo.trimmed().size() < 5 ? kMsgInformeMotivoEstorno : QString();
}

// The period is written MMyyyy, so 15/03/2024 passes only when the active period is 032024. An
// invalid date is refused here as well.
QString checarDataEstorno(const QDate& data, const QString& competencia)
{
    if (data.isValid() && data.toString(u"MMyyyy") == competencia)
        return {};
    return QStringLiteral("A data do estorno deve estar na competência ativa.\rCompetência Ativa: ") + competencia;
}

QString checarDataEstornoFutura(const QDate& data, const QDate& hoje)
{
    // An invalid date passes, as checarDataEstorno already reports it, and today itself is
    // allowed.
    if (!data.isValid() || data <= hoje)
        return {};
    return QStringLiteral("A data do estorno ") + data.toString(u"dd/MM/yyyy") +
           QStringLiteral(" não pode ser maior que a data atual ") + hoje.toString(u"dd/MM/yyyy");
}

std::vector<int> gravarEstornosExtra(db::Database& banco, int lado, const std::vector<int>& ids, const QDate& data,
                                     const QString& motivo, const OperadorExtra& op,
                                     const std::function<void(int)>& aposLinha)
{
    // Everything that needs no database is checked before the transaction opens. Of the two date
    // messages, the period's is thrown first.
    if (!estornoValido(data, motivo, ids.size()))
        throw RecusaCaixa(kMsgEstornoInvalido);
    for (const QString& m : {checarDataEstorno(data, op.competencia), checarDataEstornoFutura(data, op.hoje)})
        if (!m.isEmpty())
            throw RecusaCaixa(m);
    std::vector<int> codigos;
    executarSerializadoCaixa(banco, [&](db::Transaction& t) {
        // Starts empty on every run of the body, so that codes from an abandoned attempt are not
        // returned.
        codigos.clear();
        const int primeiro = proximoCodigoCaixa(banco, t);
        // An ID listed twice also stops the batch: the check reads within the same transaction, so
        // it finds the reversal just written for the first occurrence and throws.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // After the numbering lock: a reversal another workstation wrote
            // meanwhile is seen here, and the whole batch is refused.
            if (banco.value(kSqlAindaEstornavel, {{"id", ids[i]}, {"lado", lado}}, &t).asInteger() == 0)
                throw RecusaCaixa(QStringLiteral("O lançamento de Identificador ") + QString::number(ids[i]) +
                                  QStringLiteral(" já foi estornado ou não pode mais ser estornado. Nenhum estorno "
                                                 "foi gravado."));
            // The next code is asked for once and the rest follow on: three reversals starting at
            // 120 get 120, 121 and 122. This relies on the numbering lock being held until the
            // end.
            const int codigo = primeiro + static_cast<int>(i);
            // The reason and the operator's name are cut to the lengths of the casts in the
            // statement, since a longer text would make the database reject the insert.
            banco.execute(kSqlInserirEstorno,
                          {{"codigo", codigo},
                           {"data", data},
                           {"historico", motivo.left(255)},
                           {"mmaa", op.competencia},
                           {"cpf", op.cpf},
                           {"hoje", op.hoje},
                           {"nome", op.nome.left(15)},
                           {"id", ids[i]}},
                          &t);
            codigos.push_back(codigo);
            // Called with a count starting at 1 while the transaction is still open: it tells
            // progress, not that the row is already final.
            if (aposLinha)
                aposLinha(static_cast<int>(i) + 1);
        }
    });
    return codigos;
}

// ---------------------------------------------------------------- guides

std::vector<GuiaRetencao> guiasRetencao(db::Database& banco, int chave, const QString& fonte,
                                        const QString& competencia, int grupoTrabalho, bool todasFontes)
{
    db::Params p{{"chave", chave}, {"mmaa", competencia}, {"grupo", grupoTrabalho}};
    QString porFonte;
    // The fonte is bound only when its filter is in the statement, because otherwise the parameter
    // would have no placeholder.
    if (!todasFontes) {
        porFonte = QStringLiteral(" and c.TPPAGO = :fonte");
        p.push_back({"fonte", fonte});
    }
    db::Query q(banco);
    q.setSql(kSqlGuias.arg(kSomasGuia, porFonte));
    q.bind(p);
    q.open();
    std::vector<GuiaRetencao> r;
    for (; !q.eof(); q.next()) {
        GuiaRetencao g;
        g.nemp = static_cast<int>(q.field("NEMP").asInteger());
        g.parcela = static_cast<int>(q.field("PARCELA").asInteger());
        g.chave = static_cast<int>(q.field("CHAVE").asInteger());
        g.mmaa = q.field("MMAA").asString();
        g.doc = q.field("DOC").asString();
        g.vlRec = q.field("VLREC").asCurrency();
        g.vlEstRec = q.field("VLESTREC").asCurrency();
        g.vlDesp = q.field("VLDESP").asCurrency();
        g.vlEstDesp = q.field("VLESTDESP").asCurrency();
        // Settled guides are left out. The test is for different from zero, so a guide paid beyond
        // what was withheld stays in the list.
        if (g.valor() != Currency())
            r.push_back(g);
    }
    return r;
}

// Given a transaction, the sum also counts rows that it has written but not yet committed.
Currency aRecolherGuia(db::Database& banco, int chave, int nemp, int parcela, db::Transaction* t)
{
    return banco.value(kSqlARecolher, {{"chave", chave}, {"nemp", nemp}, {"parcela", parcela}}, t).asCurrency();
}

SelecaoRetencoes::SelecaoRetencoes(std::vector<GuiaRetencao> guias)
{
    substituir(std::move(guias));
}

// A new list starts with nothing ticked, whatever marks the guides arrive with; otherwise the
// total and the count would not agree with them.
void SelecaoRetencoes::substituir(std::vector<GuiaRetencao> guias)
{
    guias_ = std::move(guias);
    limpar();
}

// Ticks or unticks one guide and moves the total and the count with it, so neither has to be
// summed again. A row outside the list is ignored.
void SelecaoRetencoes::alternar(int linha)
{
    if (linha < 0 || linha >= static_cast<int>(guias_.size()))
        return;
    GuiaRetencao& g = guias_[static_cast<std::size_t>(linha)];
    if (!g.selecionado) {
        // A guide with nothing left to pay cannot be ticked, so it does not raise the count on
        // which limitarValorGuia depends.
        if (g.valor() == Currency())
            return;
        g.selecionado = true;
        total_ += g.valor();
        ++quantidade_;
    } else {
        g.selecionado = false;
        total_ -= g.valor();
        quantidade_ = std::max(0, quantidade_ - 1);
    }
}

void SelecaoRetencoes::limpar()
{
    for (auto& g : guias_)
        g.selecionado = false;
    total_ = Currency();
    quantidade_ = 0;
}

// Returns copies in list order, which do not follow later changes to the selection.
std::vector<GuiaRetencao> SelecaoRetencoes::marcadas() const
{
    std::vector<GuiaRetencao> r;
    for (const auto& g : guias_)
        if (g.selecionado)
            r.push_back(g);
    return r;
}

// Caps the typed value only when exactly one guide is ticked: 150 typed against a guide of 100
// warns and gives 100. With several guides, salvarDespesaExtra takes each guide's own amount, so
// there is nothing to cap.
Currency limitarValorGuia(Currency valor, const SelecaoRetencoes& selecao)
{
    if (selecao.quantidade() != 1 || valor <= selecao.total())
        return valor;
    ui().warning(kMsgValorMaiorQueRetido, kCaptionSistema);
    return selecao.total();
}

bool autorizaDemaisFontes(db::Database& acesso, const QString& usuario, const QString& senha)
{
    // The user name is trimmed and put in capitals before the lookup, while the password goes
    // exactly as typed. Besides a successful login, the operator's access must be 1 or 2.
    if (usuario.trimmed().isEmpty() || senha.isEmpty())
        return false;
    const auto op = ModuloAcesso(acesso).autenticarPorUsuario(usuario.trimmed().toUpper(), senha);
    return op && (op->acesso == 1 || op->acesso == 2);
}

// ---------------------------------------------------------------- expenses

bool contaDeConsignacao(const QString& pcasp)
{
    // A prefix test, so every account below either of the two groups counts too.
    return pcasp.startsWith(u"2188") || pcasp.startsWith(u"2288");
}

namespace {

// Unlike a receipt, the expense takes its TPLANCAMENTO from the entry. NEMP and PARCELA are not
// set here, because salvarDespesaExtra gives each guide's row its own.
LinhaCaixa linhaDespesaExtra(const EntradaDespesaExtra& e, const OperadorExtra& op)
{
    return linhaNovaCaixa(e, op,
                          {{"TPLANCAMENTO", e.tpLancamento},
                           {"ANO_REF_EXTRA", e.anoRetencao},
                           {"COMPETENCIA_REF", e.competenciaRef},
                           {"CHEQUE", e.cheque},
                           {"DC", QStringLiteral("-")},
                           {"RD", 2},
                           {"OE", 2}});
}

// The save rules of the expense (the creditor, the year and month of the
// retention, a cheque or a debit, the history, the fonte and its detail),
// then the question and the date rules.
bool conferirDespesa(db::Database& banco, const EntradaDespesaExtra& e, const OperadorExtra& op, bool inclusao)
{
    // An alteration keeps the value and the bank: their rules were the
    // inclusion's.
    const QStringList ignorar =
        inclusao ? QStringList()
                 : QStringList{QStringLiteral("caixa.fonte-da-conta"), QStringLiteral("caixa.fornecedor"),
                               QStringLiteral("caixa.saldo-bloqueado")};
    if (!conferirLinhaExtra(banco, linhaDespesaExtra(e, op), e.chave == 0 || e.conta == 0 || !e.data.isValid(), false,
                            ignorar))
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    return datasValidas(e.data, op);
}

} // namespace

// Pays either a plain extra expense or the ticked guides and returns the codes written, in row
// order. An empty list means refused, declined or failed, with the message already shown where
// there was one to give.
std::vector<int> salvarDespesaExtra(db::Database& banco, const EntradaDespesaExtra& e,
                                    const std::vector<GuiaRetencao>& guias, const OperadorExtra& op,
                                    const std::function<void(int)>& aposLinha)
{
    if (!conferirDespesa(banco, e, op, true))
        return {};
    const LinhaCaixa base = linhaDespesaExtra(e, op);
    // One row per ticked guide: one guide may be paid in part (the typed
    // value), several are paid in full.
    struct Linha {
        LinhaCaixa campos;
        // Points into the caller's list, which outlives these rows; null for an expense without a
        // guide, which then skips the check against the withheld amount.
        const GuiaRetencao* guia;
        Currency valor;
    };
    std::vector<Linha> linhas;
    if (guias.empty())
        linhas.push_back({base, nullptr, e.valor});
    for (const GuiaRetencao& g : guias) {
        // With one guide of 100 and 60 typed, the row pays 60 and leaves 40. With guides of 100
        // and 50, the rows pay 100 and 50 whatever was typed.
        Linha l{base, &g, guias.size() == 1 ? e.valor : g.valor()};
        // The suffix, such as " (EMPENHO: 0000042)", takes 19 characters, so the history is first
        // cut to 236: the whole stays within 255 and the commitment number is not lost.
        const QString sufixo = QStringLiteral(" (EMPENHO: ") + seteDigitos(g.nemp) + u')';
        definirCampoCaixa(l.campos, QStringLiteral("HISTORICO"), e.historico.left(255 - sufixo.size()) + sufixo);
        definirCampoCaixa(l.campos, QStringLiteral("VALOR"), l.valor);
        definirCampoCaixa(l.campos, QStringLiteral("NEMP"), g.nemp);
        definirCampoCaixa(l.campos, QStringLiteral("PARCELA"), g.parcela);
        // These amounts are zeroed in each guide's row, so that a figure in the shared base row is
        // not repeated once per guide.
        for (const char* zero : {"VIBINSS", "VIBIRRF", "VIBRPPS", "VL_EMP"})
            definirCampoCaixa(l.campos, QString::fromLatin1(zero), Currency());
        linhas.push_back(l);
    }

    std::vector<int> codigos;
    try {
        executarSerializadoCaixa(banco, [&](db::Transaction& t) {
            codigos.clear();
            // Codes run on from the first one taken under the lock, as in gravarEstornosExtra.
            const int primeiro = proximoCodigoCaixa(banco, t);
            for (std::size_t i = 0; i < linhas.size(); ++i) {
                const Linha& l = linhas[i];
                const int codigo = primeiro + static_cast<int>(i);
                LinhaCaixa campos = l.campos;
                definirCampoCaixa(campos, QStringLiteral("CODIGO"), codigo);
                // What is left of the guide now, after the rows of this
                // payment already written for it: the rule of the table.
                if (l.guia) {
                    // The context carries the transaction, so that the rule reads the rows written
                    // so far. The month is the first two digits of the period: 032024 gives 3.
                    const regras::ContextoRegra contexto{banco, &t, op.exercicio(), op.competencia.left(2).toInt(),
                                                         QString::number(ctx().GrupoTrabalho)};
                    if (const auto f = regras::conferirRegraTesouraria(QStringLiteral("caixa.retido-da-guia"), contexto,
                                                                       regras::LinhaRegra(campos)))
                        throw RecusaCaixa(f->mensagem + QStringLiteral(" Nenhum lançamento foi gravado."));
                }
                // DOC has to wait for the code, which is part of its text.
                definirCampoCaixa(campos, QStringLiteral("DOC"), docGuiaExtra(QStringLiteral("DE"), codigo, e.chave));
                inserirLinhaCaixa(banco, t, campos);
                codigos.push_back(codigo);
                if (aposLinha)
                    aposLinha(static_cast<int>(i) + 1);
            }
        });
    } catch (const RecusaCaixa& r) {
        // Caught ahead of the general handler, so the user reads the rule's own reason rather than
        // kMsgErroGravar.
        erro(r.texto());
        return {};
    } catch (const std::exception&) {
        erro(kMsgErroGravar);
        return {};
    }
    return codigos;
}

bool alterarDespesaExtra(db::Database& banco, int codigo, const EntradaDespesaExtra& e, const OperadorExtra& op)
{
    if (!conferirDespesa(banco, e, op, false))
        return false;
    // Only these three columns are handed over beside the entry. The guide's commitment and parcel
    // are not among them.
    return alterarEntradaCaixa(
        banco, codigo, e, op,
        {{"CHEQUE", e.cheque}, {"ANO_REF_EXTRA", e.anoRetencao}, {"COMPETENCIA_REF", e.competenciaRef}});
}

} // namespace tavrin
