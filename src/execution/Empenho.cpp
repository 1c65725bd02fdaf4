/*
 * Checks, numbers, stores, alters and reads back the commitments of TBEMPENHO. A new one enters
 * through gravar: conferir runs the date, the rules table, the required fields, the contract and
 * the confirmation, then the row is stamped and numerarEInserir locks, tests the balance, numbers
 * and inserts in one transaction. An alteration goes through the same conferir but keeps its
 * number and value, so it takes neither the balance test nor the retry loop. parametrosEmpenho
 * turns the row into named values for both statements and for the rules. The remaining functions
 * serve the form: field exits, permission to alter and the steps that follow a save.
 */
#include "execution/Empenho.h"
#include "execution/RegrasExecucao.h"
#include "execution/Gravacao.h"

#include "core/Mensagens.h"
#include "core/CamposGravacao.h"
#include "core/Contexto.h"
#include "core/Interaction.h"
#include "core/RegistroDoElemento.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/TravaLinha.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/LicitacaoEmpenho.h"
#include "execution/RegrasDocumentosDespesa.h"
#include "execution/TabelaRegrasGravacao.h"
#include "planning/SaldoDotacao.h"

namespace tavrin {

namespace {

// Both bounds are exclusive: for group 1 they are 1000000 and 2000000, so the query sees 1000001
// to 1999999.
const QString kSqlMinMaxMes = QStringLiteral(R"(
select MMAA, min(NEMP) MIN_NEMP, max(NEMP) MAX_NEMP from TBEMPENHO
 where NEMP > :base and NEMP < :teto group by MMAA order by MMAA)");

// Gives null when the group has no commitment yet, which numerarEInserir reads as "start at the
// first number".
const QString kSqlMaiorNumero =
    QStringLiteral(R"(select max(NEMP) from TBEMPENHO where NEMP > :base and NEMP < :teto)");
// Looks in the whole table, not just in the group's block.
const QString kSqlNumeroUsado = QStringLiteral(R"(select count(*) from TBEMPENHO where NEMP = :nemp)");

// Holds the appropriation while its balance is checked and the commitment
// stored: a second save on it waits here and, once the first is committed,
// starts again and sees the first commitment in the balance.
const QString kSqlTravarDotacao = QStringLiteral(R"(
select ANOLOA from TBLOADESPESAS
 where ANOLOA = :ano and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa
   and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte
  with lock)");

// The work and the asset a commitment names are locked by its save, as
// their deletes lock them: a delete waits for the save and then finds the
// commitment, a save waits for the delete and then finds the row gone.
const QString kSqlTravarObra = QStringLiteral(R"(select NUMERO from TBOBRA where NUMERO = :n with lock)");
const QString kSqlTravarBem = QStringLiteral(R"(select CODIGO from TBBENS where CODIGO = :n with lock)");

const QString kSqlInserirEmpenho = QStringLiteral(R"(
insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO,
                       TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, NUMEROLICI, TPLICI, UND_GESTORA_LICI,
                       OBRA, NUMEROOBRA, BENS, NUMEROBENS, HISTORICO, PROCESSO, MMAAFOLHA, MMAA, DATACAD, ANOLOA,
                       COMP_HISTORICO, CONVENIO, OPERADOR, NOME_EMITENTE, DIVIDACONSOLIDADA, SUBELEMENTO_STN,
                       DETALHE_FT, ORC_DEMOC, LOTE_MULTIPLO)
values (:NEMP, :DATA, :FORNECEDOR, :ORGAO, :FUNCAO, :SUBFUNCAO, :PROGRAMA, :ACAO, :NDESP, :FONTE, :SUBELEMENTO,
        :TPCREDOR, :TPSERVICO, :TPEMPENHO, :TPMETA, :VALOR, :VL_SDFICHA, :NUMEROLICI, :TPLICI, :UND_GESTORA_LICI,
        :OBRA, :NUMEROOBRA, :BENS, :NUMEROBENS, :HISTORICO, :PROCESSO, :MMAAFOLHA, :MMAA, :DATACAD, :ANOLOA,
        :COMP_HISTORICO, :CONVENIO, :OPERADOR, :NOME_EMITENTE, :DIVIDACONSOLIDADA, :SUBELEMENTO_STN,
        :DETALHE_FT, :ORC_DEMOC, :LOTE_MULTIPLO))");

// An alteration keeps the number, date, value, appropriation, balance and
// the stamps of the first save.
const QString kSqlAlterarEmpenho = QStringLiteral(R"(
update TBEMPENHO set FORNECEDOR = :FORNECEDOR, SUBELEMENTO = :SUBELEMENTO, TPCREDOR = :TPCREDOR,
       TPSERVICO = :TPSERVICO, TPEMPENHO = :TPEMPENHO, TPMETA = :TPMETA, NUMEROLICI = :NUMEROLICI, TPLICI = :TPLICI,
       UND_GESTORA_LICI = :UND_GESTORA_LICI, OBRA = :OBRA, NUMEROOBRA = :NUMEROOBRA, BENS = :BENS,
       NUMEROBENS = :NUMEROBENS, HISTORICO = :HISTORICO, PROCESSO = :PROCESSO, MMAAFOLHA = :MMAAFOLHA,
       COMP_HISTORICO = :COMP_HISTORICO, CONVENIO = :CONVENIO, OPERADOR = :OPERADOR, NOME_EMITENTE = :NOME_EMITENTE,
       DIVIDACONSOLIDADA = :DIVIDACONSOLIDADA, SUBELEMENTO_STN = :SUBELEMENTO_STN, DETALHE_FT = :DETALHE_FT,
       ORC_DEMOC = :ORC_DEMOC
 where NEMP = :NEMP)");

// The payments of a commitment follow its creditor.
const QString kSqlCaixaFornecedor = QStringLiteral(R"(update TBCAIXA set FORNECEDOR = :fornecedor where NEMP = :nemp)");

const QString kSqlLerEmpenho = QStringLiteral(R"(select * from TBEMPENHO where NEMP = :nemp)");

// An empty text is stored as null, so optional columns hold one form of "nothing".
db::Value texto(const QString& s)
{
    return s.isEmpty() ? db::Value() : db::Value(s);
}
// An absent number becomes null, while a zero that was given stays zero.
db::Value inteiro(const std::optional<int>& v)
{
    return v ? db::Value(*v) : db::Value();
}

// The names are those of the columns, and the insert and the update use them as parameter names,
// so a new column must be added here and in the statements. Columns that may be left blank pass
// through texto or inteiro; the classification, type and value columns are bound as they stand.
// The rule checks replace NEMP and MMAA in their own copy of this list.
db::Params parametrosEmpenho(const Empenho& e)
{
    return {{"NEMP", e.NEMP},
            {"DATA", e.DATA},
            {"FORNECEDOR", texto(e.FORNECEDOR)},
            {"ORGAO", e.ORGAO},
            {"FUNCAO", e.FUNCAO},
            {"SUBFUNCAO", e.SUBFUNCAO},
            {"PROGRAMA", e.PROGRAMA},
            {"ACAO", e.ACAO},
            {"NDESP", e.NDESP},
            {"FONTE", e.FONTE},
            {"SUBELEMENTO", e.SUBELEMENTO},
            {"TPCREDOR", e.TPCREDOR},
            {"TPSERVICO", e.TPSERVICO},
            {"TPEMPENHO", e.TPEMPENHO},
            {"TPMETA", e.TPMETA},
            {"VALOR", e.VALOR},
            {"VL_SDFICHA", e.VL_SDFICHA},
            {"NUMEROLICI", texto(e.NUMEROLICI)},
            {"TPLICI", texto(e.TPLICI)},
            {"UND_GESTORA_LICI", texto(e.UND_GESTORA_LICI)},
            {"OBRA", e.OBRA},
            {"NUMEROOBRA", texto(e.NUMEROOBRA)},
            {"BENS", e.BENS},
            {"NUMEROBENS", inteiro(e.NUMEROBENS)},
            {"HISTORICO", texto(e.HISTORICO)},
            {"PROCESSO", texto(e.PROCESSO)},
            {"MMAAFOLHA", texto(e.MMAAFOLHA)},
            {"MMAA", e.MMAA},
            {"DATACAD", e.DATACAD},
            {"ANOLOA", e.ANOLOA},
            {"COMP_HISTORICO", texto(e.COMP_HISTORICO)},
            {"CONVENIO", texto(e.CONVENIO)},
            {"OPERADOR", e.OPERADOR},
            {"NOME_EMITENTE", texto(e.NOME_EMITENTE)},
            {"DIVIDACONSOLIDADA", inteiro(e.DIVIDACONSOLIDADA)},
            {"SUBELEMENTO_STN", texto(e.SUBELEMENTO_STN)},
            {"DETALHE_FT", texto(e.DETALHE_FT)},
            {"ORC_DEMOC", inteiro(e.ORC_DEMOC)},
            {"LOTE_MULTIPLO", inteiro(e.LOTE_MULTIPLO)}};
}

// The whole classification plus the year is needed to reach one appropriation; kSqlTravarDotacao
// expects exactly these names.
db::Params chaveDotacao(const Empenho& e, const QString& ano)
{
    return {{"ano", ano},
            {"orgao", e.ORGAO},
            {"funcao", e.FUNCAO},
            {"subfuncao", e.SUBFUNCAO},
            {"programa", e.PROGRAMA},
            {"acao", e.ACAO},
            {"ndesp", e.NDESP},
            {"fonte", e.FONTE}};
}

// Locks the work and the asset the commitment names, in the save's
// transaction. The refusal (as the rules word it) when the register row the
// journal books the expense against was deleted since the rules read it;
// empty otherwise.
QString travarRegistros(db::Database& banco, const Empenho& e, db::Transaction& t)
{
    const RegistroElemento registro = registroDoElemento(e.NDESP, e.SUBELEMENTO, e.SUBELEMENTO_STN);
    // The order of the conditions matters: a work that is named gets locked whatever the element,
    // but its absence refuses the save only when the element is booked against the works register.
    if (!e.NUMEROOBRA.isEmpty() && !db::travarLinhas(banco, t, kSqlTravarObra, {{"n", e.NUMEROOBRA}}) &&
        registro == RegistroElemento::Obra)
        return regra_empenho::obraNaoCadastrada(e.elemento(), e.NUMEROOBRA);
    // The same for the asset. The work comes first in both the insertion and the alteration, so
    // concurrent saves take the two locks in the same order.
    if (e.NUMEROBENS && !db::travarLinhas(banco, t, kSqlTravarBem, {{"n", *e.NUMEROBENS}}) &&
        registro == RegistroElemento::Bem)
        return regra_empenho::bemNaoCadastrado(e.elemento(), *e.NUMEROBENS);
    return {};
}

} // namespace

// Element 51 counts with any sub-element, the other two with a single one: 39 with 044 is a work,
// 39 with 045 is not.
bool naturezaObra(const Empenho& e)
{
    const QString el = e.elemento();
    return el == u"51" || (el == u"39" && e.SUBELEMENTO == u"044") || (el == u"36" && e.SUBELEMENTO == u"030");
}

namespace regra_empenho {

QString dividaNaoInformada(const QString& elemento)
{
    return QStringLiteral("O Elemento de Despesa ") + elemento +
           QStringLiteral(" é lançado contra a Dívida Consolidada: informe a dívida cadastrada que ele amortiza.");
}

QString dividaNaoCadastrada(const QString& elemento, int divida)
{
    return QStringLiteral("Elemento de Despesa ") + elemento + QStringLiteral(": a Dívida Consolidada ") +
           QString::number(divida) + QStringLiteral(" não está cadastrada.");
}

// travarRegistros returns this same text, so a work deleted during the save is refused in the
// words used for one that is not registered: "Elemento de Despesa 51: a Obra 12 não está
// cadastrada."
QString obraNaoCadastrada(const QString& elemento, const QString& obra)
{
    return QStringLiteral("Elemento de Despesa ") + elemento + QStringLiteral(": a Obra ") + obra +
           QStringLiteral(" não está cadastrada.");
}

QString bemNaoCadastrado(const QString& elemento, int bem)
{
    return QStringLiteral("Elemento de Despesa ") + elemento + QStringLiteral(": o Bem ") + QString::number(bem) +
           QStringLiteral(" não está cadastrado.");
}

} // namespace regra_empenho

// Errors that come from another session's work and not from the row itself, so a new transaction
// may succeed. A unique key counts because two saves can compute the same automatic number; for a
// typed number numerarEInserir treats it apart.
bool perdeuCorrida(const db::DbError& err)
{
    return err.isUniqueKey() || err.hasCode(db::DbError::kUpdateConflict) || err.hasCode(db::DbError::kLockConflict);
}

ContextoEmpenho ContextoEmpenho::atual()
{
    const auto& c = ctx();
    // The values are given by position, so their order must follow the members of ContextoEmpenho;
    // two texts swapped here would still compile.
    return {c.CompetenciaAtual,       c.GrupoTrabalho,     c.UnidadeGestora, c.CpfOperador,
            c.NomeOperador,           c.TituloEstado,      c.CnpjEntidade,   c.PermissaoOperador,
            c.DescricaoGrupoTrabalho, c.DataProcessamento, c.DataEnvioTCE};
}

// Each group owns a block of 999999 numbers: group 2 gets 2000001 to 2999999, and group 0 gets 1
// to 999999. The round million itself belongs to no block. The product is made in 64 bits so a
// large group does not overflow an int.
FaixaEmpenho FaixaEmpenho::doGrupo(int grupo)
{
    const qint64 base = qint64(grupo) * 1000000;
    return {base + 1, base + 999999};
}

// The numbers a month may use lie between the last of the month before and the first of the month
// after. For group 1 and "032024", with February ending at 1000120 and April starting at 1000200,
// the window is 1000120 to 1000200. When a neighbour has no commitment, that side keeps the edge
// of the block.
JanelaMes janelaNumeracao(db::Database& banco, int grupo, const QString& competencia)
{
    const FaixaEmpenho faixa = FaixaEmpenho::doGrupo(grupo);
    JanelaMes janela{faixa.primeiro - 1, faixa.ultimo};
    // The competência is month then year, "032024": the first two characters and the next four.
    const int mes = competencia.left(2).toInt();
    const QString ano = competencia.mid(2, 4);
    // Only the two neighbouring months count ("00" and "13" hold nothing).
    const QString anterior = QStringLiteral("%1").arg(mes - 1, 2, 10, QLatin1Char('0')) + ano;
    const QString seguinte = QStringLiteral("%1").arg(mes + 1, 2, 10, QLatin1Char('0')) + ano;
    db::Query q(banco);
    q.setSql(kSqlMinMaxMes);
    q.bind({{"base", faixa.primeiro - 1}, {"teto", faixa.ultimo + 1}});
    q.open();
    // The query brings every month of the block, but a row counts only when its MMAA equals one of
    // the two neighbours. Months further away do not narrow the window.
    for (; !q.eof(); q.next()) {
        const QString mmaa = q.field(QStringLiteral("MMAA")).asString();
        if (mmaa == anterior)
            janela.minimo = q.field(QStringLiteral("MAX_NEMP")).asInteger();
        if (mmaa == seguinte)
            janela.maximo = q.field(QStringLiteral("MIN_NEMP")).asInteger();
    }
    return janela;
}

namespace {

// Every rule of the commitment's table the row breaks, in the table's order.
// The row carries the number the person typed, or none while the save has
// yet to give it one (an alteration keeps the number it had).
std::vector<regras::FalhaRegra> falhasRegrasEmpenho(db::Database& banco, const ContextoEmpenho& ctx, const Empenho& e,
                                                    std::optional<qint64> numeroDigitado = std::nullopt)
{
    regras::ContextoRegra contexto{banco, nullptr, ctx.ano().toInt(), ctx.competencia.left(2).toInt()};
    contexto.grupoTrabalho = QString::number(ctx.grupo);
    // Works on a copy of the row's values, so the replacements below do not reach the caller's
    // row.
    db::Params campos = parametrosEmpenho(e);
    for (auto& [coluna, valor] : campos) {
        // The row's own NEMP may be left from an earlier save or still be zero, so the rules get
        // the typed number or null instead.
        if (coluna == u"NEMP")
            valor = numeroDigitado ? db::Value(*numeroDigitado) : db::Value::null();
        // gravar stamps MMAA after the checks, so here the competência has to come from the
        // context.
        if (coluna == u"MMAA")
            valor = db::Value(ctx.competencia);
    }
    std::vector<regras::FalhaRegra> falhas;
    for (regras::FalhaRegra& f : regras::falhasRegras(regras::regrasExecucao(), QStringLiteral("TBEMPENHO"), contexto,
                                                      regras::LinhaRegra(campos)))
        // The balance is tested when the row is stored, under the appropriation's
        // lock; the contract's, after the required fields.
        if (f.regra != regras::kRegraSaldoDaFicha && f.regra != regras::kRegraValorDoContrato)
            falhas.push_back(std::move(f));
    return falhas;
}

// The contract's refusal of the row, as the table words it; empty when none.
QString recusaDoContrato(db::Database& banco, const ContextoEmpenho& ctx, const Empenho& e)
{
    // falhasRegrasEmpenho drops the contract rule, so this runs that one rule by itself, on the
    // same context and with the number left null.
    regras::ContextoRegra contexto{banco, nullptr, ctx.ano().toInt(), ctx.competencia.left(2).toInt()};
    contexto.grupoTrabalho = QString::number(ctx.grupo);
    db::Params campos = parametrosEmpenho(e);
    for (auto& [coluna, valor] : campos) {
        if (coluna == u"NEMP")
            valor = db::Value::null();
        if (coluna == u"MMAA")
            valor = db::Value(ctx.competencia);
    }
    // The rule is found by name in the table, so its wording and its arithmetic live in one place.
    for (const regras::RegraGravacao& r : regras::regrasDoEmpenho())
        if (r.nome == regras::kRegraValorDoContrato)
            if (const auto f = r.conferir(contexto, regras::LinhaRegra(campos)))
                return f->mensagem;
    return {};
}

} // namespace

// Fills in what the row implies, then returns every broken rule at once, in three runs: the rules
// up to the agreement's, those of the typed number, and the rest. An empty list means the row may
// go on. The row is changed even when rules fail, and the warnings about procurement are shown
// from here, so a second call may warn again.
QStringList regrasEmpenho(db::Database& banco, const ContextoEmpenho& ctx, Empenho& e, const EstadoEmpenho& estado)
{
    namespace r = regra_empenho;
    // What the rules imply for the row: an empty national list is "00", no
    // procurement at all is "09 - Sem Licitação", which names none.
    if (e.SUBELEMENTO_STN.isEmpty() && estado.listaSubelementoStnVazia)
        e.SUBELEMENTO_STN = QStringLiteral("00");
    // All three must be empty; a number without a type is left as it is for the rules to judge.
    if (e.NUMEROLICI.isEmpty() && e.TPLICI.isEmpty() && e.UND_GESTORA_LICI.isEmpty())
        e.TPLICI = QStringLiteral("09");
    // A blank procurement, just set to "09", and a "09" chosen by hand both end here with the
    // three fields empty, which parametrosEmpenho stores as null. The test must therefore follow
    // the one above.
    if (e.TPLICI == u"09") {
        e.NUMEROLICI.clear();
        e.TPLICI.clear();
        e.UND_GESTORA_LICI.clear();
        if (estado.inclusao) {
            // Warnings: the save goes on.
            const Currency soma = e.VALOR + estado.totalSemLicitacao;
            // Nature 449051 has the limit of 100,000 and the others that of 50,000. The limit
            // itself passes: 40,000 on top of 10,000 is silent, one cent more warns. The inner
            // test stays inside this branch, so a sum of 60,000 under 449051 does not fall to the
            // lower limit.
            if (e.natureza() == u"449051") {
                if (soma > Currency::fromUnits(100000))
                    ui().warning(kMsgSemLicitacao100);
            } else if (soma > Currency::fromUnits(50000)) {
                ui().warning(kMsgSemLicitacao50);
            }
        }
    }
    // The row's rules, the table's, in its order; the required fields' come
    // after the list. The typed number's rules come after the agreement's,
    // and the amount the column keeps after the value's, as the window
    // lists them.
    static const QStringList ordem = [] {
        // Filled on the first call and kept; below, a rule's position in this list decides which
        // run its message joins.
        QStringList nomes;
        for (const regras::RegraGravacao& r : regras::regrasDoEmpenho())
            nomes << r.nome;
        return nomes;
    }();
    // Both names must exist in the table. A name not found gives -1, and the failures would then
    // no longer be split at that point.
    const qsizetype fimDoConvenio = ordem.indexOf(QStringLiteral("empenho.convenio-vigencia"));
    const qsizetype valor = ordem.indexOf(QStringLiteral("empenho.valor-positivo"));
    QStringList erros, numeracao, depois;
    bool antesDaNumeracao = false;
    // A zero or negative value gets no message about decimals; it is left to the rules table.
    const bool centavos = e.VALOR > Currency() && !valorEmCentavos(e.VALOR);
    bool centavosDito = false;
    // An alteration keeps its number, so a typed one matters only for a new commitment.
    const bool digitado = estado.inclusao && estado.numeroPeloUsuario;
    bool inteiro = false;
    const qint64 n = estado.numeroDigitado.trimmed().toLongLong(&inteiro);
    // A text such as "12a" yields this message, and the rules below then receive no number, so
    // they do not judge the zero the conversion left in n.
    if (digitado && !inteiro)
        numeracao << r::kNumeroInteiro;
    const std::vector<regras::FalhaRegra> falhas =
        falhasRegrasEmpenho(banco, ctx, e, digitado && inteiro ? std::optional<qint64>(n) : std::nullopt);
    for (const regras::FalhaRegra& f : falhas) {
        // conferir reports these afterwards, one at a time, through campoObrigatorioEmpenho.
        if (regras::regraCampoObrigatorioEmpenho(f.regra))
            continue;
        const qsizetype i = ordem.indexOf(f.regra);
        if (i <= fimDoConvenio) {
            erros << f.mensagem;
            antesDaNumeracao = true;
            continue;
        }
        // The failures arrive in the table's order, so antesDaNumeracao is already settled when a
        // number rule is reached.
        if (f.regra == regras::kRegraNumeroDoGrupo || f.regra == regras::kRegraNumeroDaCompetencia) {
            // The window asks the month only of a number no earlier rule refused.
            if (f.regra == regras::kRegraNumeroDoGrupo || !antesDaNumeracao)
                numeracao << f.mensagem;
            continue;
        }
        // The decimals message has no rule of its own in this loop, so it slips in before the
        // first failure that stands after the value's rule. If no such failure comes, it is added
        // after the loop.
        if (centavos && !centavosDito && i > valor) {
            depois << kMsgValorCasasDecimais;
            centavosDito = true;
        }
        depois << f.mensagem;
    }
    if (centavos && !centavosDito)
        depois << kMsgValorCasasDecimais;
    // A typed number is never the automatic one: the month after bounds it
    // even when it is above every number of the other months, which the
    // table lets pass for the automatic numbering.
    if (digitado && inteiro && numeracao.isEmpty() && !antesDaNumeracao && FaixaEmpenho::doGrupo(ctx.grupo).contem(n) &&
        n > janelaNumeracao(banco, ctx.grupo, ctx.competencia).maximo)
        numeracao << r::kForaDaCompetencia + ctx.competencia + QStringLiteral(".");
    // The order of this join is the order in which the person reads the messages.
    erros << numeracao << depois;
    return erros;
}

namespace {

// The first required field the row lacks, its refusal naming it; empty when none.
QString campoObrigatorioEmpenho(db::Database& banco, const ContextoEmpenho& ctx, const Empenho& e)
{
    // Runs the table again, on the row as regrasEmpenho completed it, and stops at the first
    // required field. The number is passed as absent.
    for (const regras::FalhaRegra& f : falhasRegrasEmpenho(banco, ctx, e))
        if (regras::regraCampoObrigatorioEmpenho(f.regra))
            return f.mensagem;
    return {};
}

} // namespace

GravacaoEmpenho::GravacaoEmpenho(db::Database& banco, ContextoEmpenho ctx) : banco_(banco), ctx_(std::move(ctx))
{}

// The stages go from date to confirmation and the first one that fails shows its message and ends
// the check, so the question is put only for a row that passed them all. False also means the
// person answered No. The row may come back changed: regrasEmpenho fills defaults and a contract
// refusal clears the value.
bool GravacaoEmpenho::conferir(Empenho& e, EstadoEmpenho& estado)
{
    // The date of a new commitment, as its field's exit checks it (it cannot change in an alteration).
    if (estado.inclusao) {
        const QString erroData = erroDataEmpenho(e.DATA, ctx_, ctx_.dataProcessamento, ctx_.dataEnvioTCE);
        if (!erroData.isEmpty()) {
            ui().error(erroData);
            return false;
        }
    }
    // These are shown together in one message, while the stages after this one name a single
    // problem.
    const QStringList erros = regrasEmpenho(banco_, ctx_, e, estado);
    if (!erros.isEmpty()) {
        ui().error(kMsgErrosEmpenho + erros.join(QLatin1Char('\r')) + QLatin1Char('\r'));
        return false;
    }
    // The required fields, the first one missing named.
    if (const QString falta = campoObrigatorioEmpenho(banco_, ctx_, e); !falta.isEmpty()) {
        ui().error(falta);
        return false;
    }
    // The contract may have been used by another commitment since the value was typed.
    if (estado.inclusao)
        if (const QString excesso = recusaDoContrato(banco_, ctx_, e); !excesso.isEmpty()) {
            ui().error(excesso);
            // The refused amount does not stay in the row; the caller finds a zero value there.
            e.VALOR = Currency();
            return false;
        }
    return ui().question(kCaptionEmpenho, kMsgConfirmarGravacaoEmpenho);
}

// A null numeroDigitado asks for the automatic number. Lock, balance, number and insertion share
// one transaction, so what was tested still holds when the row is written. A refusal leaves the
// lambda with its reason in fim and nothing written, and the loop then ends; only a lost race goes
// round again.
GravacaoEmpenho::Fim GravacaoEmpenho::numerarEInserir(Empenho& e, const QString* numeroDigitado)
{
    novasTentativas_ = 0;
    const FaixaEmpenho faixa = FaixaEmpenho::doGrupo(ctx_.grupo);
    const bool digitado = numeroDigitado != nullptr;
    Fim fim = Fim::Gravado;
    // The first attempt is number 0 and a retry is allowed while tentativa is below
    // kMaxTentativas, so a limit of 3 would mean up to four attempts.
    for (int tentativa = 0;; ++tentativa) {
        // A refusal or a failed attempt must not leave a number in the row that was not stored.
        e.NEMP = 0;
        try {
            banco_.atomically([&](db::Transaction& t) {
                db::Query trava(banco_, &t);
                // The lock comes before the balance is read; the other way round, two saves could
                // both see the same free amount and spend it twice.
                trava.setSql(kSqlTravarDotacao);
                trava.bind(chaveDotacao(e, e.ANOLOA));
                trava.open();
                // Kept in the member because gravar shows the text after the transaction has
                // ended.
                registroAusente_ = travarRegistros(banco_, e, t);
                if (!registroAusente_.isEmpty()) {
                    fim = Fim::SemRegistro;
                    return;
                }
                // The balance at the current competência is stored with the row as information; it
                // does not decide the save.
                e.VL_SDFICHA = saldo(e, ctx_.competencia, t);
                // The deciding balance is that of competência 12 of the year, "122024" for 2024.
                // With 800 free in March but 300 in December, a commitment of 500 is refused, and
                // one of exactly 300 passes.
                saldoFicha_ = saldo(e, QStringLiteral("12") + ctx_.ano(), t);
                if (e.VALOR > saldoFicha_) {
                    fim = Fim::Saldo;
                    return;
                }
                qint64 n = 0;
                if (digitado) {
                    n = numeroDigitado->trimmed().toLongLong();
                    // Finds a number already stored; one stored by another session after this
                    // point shows up as a unique-key error in the handler below.
                    if (banco_.value(kSqlNumeroUsado, {{"nemp", n}}, &t).asInteger() > 0) {
                        fim = Fim::Repetido;
                        return;
                    }
                } else {
                    // Takes the highest number of the block whatever its month, so gaps are not
                    // filled: after 1000001, 1000002 and 1000005 comes 1000006. Saves on different
                    // appropriations do not wait for one another and may compute the same number;
                    // the one that loses gets the unique-key error and tries again.
                    const db::Value maior =
                        banco_.value(kSqlMaiorNumero, {{"base", faixa.primeiro - 1}, {"teto", faixa.ultimo + 1}}, &t);
                    n = maior.isNull() ? faixa.primeiro : maior.asInteger() + 1;
                    // The block is never left for the next group's.
                    if (n > faixa.ultimo) {
                        fim = Fim::Esgotado;
                        return;
                    }
                }
                e.NEMP = int(n);
                inserir(e, t);
                // Set again because an earlier attempt may have left another outcome here before
                // its transaction failed.
                fim = Fim::Gravado;
            });
        } catch (const db::DbError& err) {
            // The number was put in the row before the insertion, so it is taken back when the
            // transaction fails.
            e.NEMP = 0;
            if (perdeuCorrida(err) && tentativa < kMaxTentativas) {
                // A typed number taken meanwhile is a duplicate, not a retry.
                if (digitado && err.isUniqueKey()) {
                    fim = Fim::Repetido;
                    break;
                }
                ++novasTentativas_;
                continue;
            }
            // Reached by an error that is no lost race, or when the retries are used up.
            return Fim::Erro;
        }
        break;
    }
    return fim;
}

// Stores one more commitment with an automatic number, without conferir, without messages and
// without stamping. The caller must have filled the operator, dates, MMAA and ANOLOA; the last is
// part of the key that locks the appropriation.
GravacaoEmpenho::Insercao GravacaoEmpenho::inserirCopia(Empenho& e)
{
    switch (numerarEInserir(e, nullptr)) {
    case Fim::Gravado:
        return Insercao::Gravado;
    case Fim::Saldo:
        return Insercao::SemSaldo;
    // A full block, a missing register row and a database error all reach the caller as Erro.
    // Repetido cannot come from the count, as no number was typed.
    default:
        e.NEMP = 0;
        return Insercao::Erro;
    }
}

Currency GravacaoEmpenho::saldo(const Empenho& e, const QString& competencia, db::Transaction& t)
{
    // The transaction is passed on so that the balance is read under the lock its caller holds.
    return SaldoDotacao(banco_, e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE, competencia,
                        e.DATA.toString(QStringLiteral("dd/MM/yyyy")), &t);
}

void GravacaoEmpenho::inserir(Empenho& e, db::Transaction& t)
{
    db::Query q(banco_, &t);
    q.setSql(kSqlInserirEmpenho);
    q.bind(parametrosEmpenho(e));
    q.exec();
}

// Returns the number given, or nothing when the save was refused or failed; in the latter case the
// message has already been shown, unless the person declined the confirmation.
std::optional<int> GravacaoEmpenho::gravar(Empenho& e, EstadoEmpenho& estado)
{
    // Cleared here as well, since a refusal by conferir ends before numerarEInserir would do it.
    novasTentativas_ = 0;
    if (!conferir(e, estado))
        return std::nullopt;
    e.OPERADOR = ctx_.cpfOperador;
    // The name is cut to 15 characters, here and in alterar, so both write the same form.
    e.NOME_EMITENTE = ctx_.nomeOperador.left(15);
    e.DATACAD = QDate::currentDate();
    e.MMAA = ctx_.competencia;
    // A year brought by the appropriation is kept. It has to be set before numerarEInserir, which
    // locks by it.
    if (e.ANOLOA.isEmpty())
        e.ANOLOA = ctx_.ano();
    // The address of the typed text is the signal for a typed number; null selects the automatic
    // one.
    switch (numerarEInserir(e, estado.numeroPeloUsuario ? &estado.numeroDigitado : nullptr)) {
    case Fim::Erro:
        ui().error(kMsgErroGravacaoEmpenho);
        return std::nullopt;
    case Fim::Saldo:
        ui().error(kMsgSaldoFichaInsuficiente);
        return std::nullopt;
    case Fim::Repetido:
        e.NEMP = 0;
        ui().error(kMsgEmpenhoJaCadastrado);
        ui().error(kMsgEmpenhoInvalido);
        return std::nullopt;
    case Fim::Esgotado:
        e.NEMP = 0;
        ui().error(kMsgFaixaEsgotada);
        ui().error(kMsgEmpenhoInvalido);
        return std::nullopt;
    // Uses the heading of conferir's list, so a register row lost during the save reads like any
    // other broken rule.
    case Fim::SemRegistro:
        ui().error(kMsgErrosEmpenho + registroAusente_ + QLatin1Char('\r'));
        return std::nullopt;
    case Fim::Gravado:
        break;
    }
    return e.NEMP;
}

bool GravacaoEmpenho::alterar(Empenho& e, EstadoEmpenho& estado)
{
    // Must come before conferir: it turns off the date check, the procurement warnings, the typed
    // number's rules and the contract check, which concern a new commitment.
    estado.inclusao = false;
    if (!conferir(e, estado))
        return false;
    e.OPERADOR = ctx_.cpfOperador;
    e.NOME_EMITENTE = ctx_.nomeOperador.left(15);
    QString ausente;
    try {
        banco_.atomically([&](db::Transaction& t) {
            // The appropriation is not locked here because the update does not touch the value,
            // but the work and the asset may have changed and are.
            ausente = travarRegistros(banco_, e, t);
            if (!ausente.isEmpty())
                return;
            db::Query q(banco_, &t);
            q.setSql(kSqlAlterarEmpenho);
            q.bind(parametrosEmpenho(e));
            // No row updated means the commitment is gone. The exception undoes the transaction
            // and leads to the error message instead of a false success.
            if (q.exec() != 1)
                throw db::DbError(QStringLiteral("Empenho não localizado"), 0, {db::DbError::kRowChanged});
            // Done in the same transaction, so the commitment and its payments cannot end with
            // different creditors. fornecedorOriginal must hold the creditor as stored when the
            // row was read.
            if (e.FORNECEDOR != estado.fornecedorOriginal) {
                db::Query c(banco_, &t);
                c.setSql(kSqlCaixaFornecedor);
                c.bind({{"fornecedor", texto(e.FORNECEDOR)}, {"nemp", e.NEMP}});
                c.exec();
            }
        });
    } catch (const db::DbError&) {
        ui().error(kMsgErroAlteracaoEmpenho);
        return false;
    }
    if (!ausente.isEmpty()) {
        ui().error(kMsgErrosEmpenho + ausente + QLatin1Char('\r'));
        return false;
    }
    // Moved forward only after the transaction succeeded, so a second alteration in the same form
    // compares with what is now stored.
    estado.fornecedorOriginal = e.FORNECEDOR;
    return true;
}

// Returns the first objection, or an empty text for an accepted date. The processing date and
// today are themselves allowed, while the day last sent is not: with 10/03/2024 sent, 10/03 is
// refused and 11/03 passes.
QString erroDataEmpenho(const QDate& data, const ContextoEmpenho& ctx, const QString& dataProcessamento,
                        const QString& dataEnvioTCE, const QDate& hoje)
{
    const QString formato = QStringLiteral("dd/MM/yyyy");
    if (!data.isValid())
        return kMsgDataEmpenhoInvalida;
    if (!dataNaCompetencia(data, ctx.competencia))
        return kMsgDataForaDaCompetencia;
    // An empty or unreadable date in the context switches its check off; the same goes for the
    // sending date below.
    const QDate processamento = QDate::fromString(dataProcessamento.trimmed(), formato);
    if (processamento.isValid() && data < processamento)
        return QStringLiteral("A data do empenho ") + data.toString(formato) +
               QStringLiteral(" é inferior a data de processamento ") + dataProcessamento.trimmed();
    if (data > hoje)
        return QStringLiteral("A data do empenho ") + data.toString(formato) +
               QStringLiteral(" não pode ser maior que a data atual ") + hoje.toString(formato);
    const QDate envio = QDate::fromString(dataEnvioTCE.trimmed(), formato);
    if (envio.isValid() && data <= envio)
        return kMsgDataJaEnviadaTCE;
    return {};
}

// The field's exit uses the rules conferir applies at the save, so a date accepted here can still
// be refused there if the day or the context has changed.
bool sairDataEmpenho(const QDate& data, const ContextoEmpenho& ctx, const QString& dataProcessamento,
                     const QString& dataEnvioTCE, const QDate& hoje)
{
    const QString erro = erroDataEmpenho(data, ctx, dataProcessamento, dataEnvioTCE, hoje);
    if (!erro.isEmpty())
        ui().error(erro);
    return erro.isEmpty();
}

void sairHistoricoEmpenho(const QString& historico)
{
    // It warns and does not hold the field: 99 characters warn, 100 do not. Spaces count.
    if (historico.size() < 100)
        ui().warning(QStringLiteral("Histórico menor do que 100 caracateres: Quant. Digitada: ") +
                     QString::number(historico.size()));
}

bool sairCompetenciaReferencia(const QString& mmaa)
{
    // The test is on the length, six characters as in "032024".
    if (mmaa.size() == 6)
        return true;
    ui().error(kMsgCompetenciaReferenciaInvalida);
    return false;
}

bool alteracaoPermitida(const Empenho& e, const QString& dataEnvioTCE)
{
    const QDate envio = QDate::fromString(dataEnvioTCE.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // A commitment dated on the sending day itself is already closed. Without a readable sending
    // date every commitment may be altered.
    if (!envio.isValid() || e.DATA > envio)
        return true;
    ui().showMessage(kMsgJaEnviadoTCE);
    return false;
}

// Element 08 counts except with sub-element 099; the listed elements count with any sub-element.
bool empenhoDeFolha(const Empenho& e)
{
    static const QStringList folha{"01", "03", "04", "05", "11", "13", "16", "34"};
    const QString el = e.elemento();
    return folha.contains(el) || (el == u"08" && e.SUBELEMENTO != u"099");
}

// Runs what follows a save, in a fixed order: liquidation, printing, payment. A payroll commitment
// goes to its own liquidation without a question unless its TPEMPENHO is "2"; with "2" it is
// treated like the others. The question is asked only for a single new commitment, never in an
// alteration or a multiple save.
void aposGravarEmpenho(const Empenho& e, bool inclusao, bool multiplos, bool pagarAgora, const PassosAposGravar& passos)
{
    // A step the caller left unset is skipped.
    auto executar = [](const std::function<void()>& f) {
        if (f)
            f();
    };
    // Clears the selection of an earlier save, so the forms opened below do not pick up another
    // commitment's number.
    ctx().NumeroEmpenhoSelecionado = 0;
    if (empenhoDeFolha(e) && e.TPEMPENHO != u"2") {
        executar(passos.liquidarFolha);
    } else if (inclusao && !multiplos && ui().questionDefaultNo(kCaptionAtencao, kMsgEmpenhoLiquidado)) {
        // Enter answers No: a Yes opens the liquidation on the whole value.
        ctx().NumeroEmpenhoSelecionado = e.NEMP;
        executar(passos.abrirLiquidacao);
    }
    executar(passos.imprimir);
    // The payment form pays the commitment in NumeroEmpenhoSelecionado at once.
    if (pagarAgora && inclusao) {
        // Set again because the selection is still zero when the question was answered No or not
        // asked.
        ctx().NumeroEmpenhoSelecionado = e.NEMP;
        executar(passos.pagar);
    }
}

// Reads the stored row back, or gives nothing when the number does not exist.
std::optional<Empenho> lerEmpenho(db::Database& banco, int nemp)
{
    db::Query q(banco);
    q.setSql(kSqlLerEmpenho);
    q.bind(QStringLiteral("nemp"), nemp);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    // Texts are trimmed so that padding in a column does not spoil comparisons such as TPEMPENHO
    // with "2" or the old creditor with the new one.
    auto s = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
    // Keeps null apart from zero, so saving the row again through inteiro writes back the same
    // null.
    auto opt = [&q](const char* c) -> std::optional<int> {
        const db::Value& v = q.field(QString::fromLatin1(c));
        return v.isNull() ? std::nullopt : std::optional<int>(v.asInt());
    };
    Empenho e;
    e.NEMP = nemp;
    e.DATA = q.field(QStringLiteral("DATA")).asDate();
    e.FORNECEDOR = s("FORNECEDOR");
    e.ORGAO = s("ORGAO");
    e.FUNCAO = s("FUNCAO");
    e.SUBFUNCAO = s("SUBFUNCAO");
    e.PROGRAMA = s("PROGRAMA");
    e.ACAO = s("ACAO");
    e.NDESP = s("NDESP");
    e.FONTE = s("FONTE");
    e.SUBELEMENTO = s("SUBELEMENTO");
    e.TPCREDOR = q.field(QStringLiteral("TPCREDOR")).asInt();
    e.TPSERVICO = q.field(QStringLiteral("TPSERVICO")).asInt();
    e.TPEMPENHO = s("TPEMPENHO");
    e.TPMETA = s("TPMETA");
    e.VALOR = q.field(QStringLiteral("VALOR")).asCurrency();
    e.VL_SDFICHA = q.field(QStringLiteral("VL_SDFICHA")).asCurrency();
    e.NUMEROLICI = s("NUMEROLICI");
    e.TPLICI = s("TPLICI");
    e.UND_GESTORA_LICI = s("UND_GESTORA_LICI");
    e.OBRA = s("OBRA");
    e.NUMEROOBRA = s("NUMEROOBRA");
    e.BENS = s("BENS");
    e.NUMEROBENS = opt("NUMEROBENS");
    // The two history texts are taken as stored, with the spaces at their ends.
    e.HISTORICO = q.field(QStringLiteral("HISTORICO")).asString();
    e.PROCESSO = s("PROCESSO");
    e.MMAAFOLHA = s("MMAAFOLHA");
    e.MMAA = s("MMAA");
    e.DATACAD = q.field(QStringLiteral("DATACAD")).asDate();
    e.ANOLOA = s("ANOLOA");
    e.COMP_HISTORICO = q.field(QStringLiteral("COMP_HISTORICO")).asString();
    e.CONVENIO = s("CONVENIO");
    e.OPERADOR = s("OPERADOR");
    e.NOME_EMITENTE = s("NOME_EMITENTE");
    e.DIVIDACONSOLIDADA = opt("DIVIDACONSOLIDADA");
    e.SUBELEMENTO_STN = s("SUBELEMENTO_STN");
    e.DETALHE_FT = s("DETALHE_FT");
    e.ORC_DEMOC = opt("ORC_DEMOC");
    e.LOTE_MULTIPLO = opt("LOTE_MULTIPLO");
    return e;
}

} // namespace tavrin
