/*
 * Checks, saves, alters and deletes the lines of budget decrees, and moves each line's amount into
 * the matching credit column of its appropriation record. Saving has two stages: a check that
 * talks to the user and may fill in the law, then a write that asks nothing, repeats the balance
 * and ceiling tests inside the transaction and returns a refusal text. Deletion follows the same
 * pattern within one function. The decree line and the credit column must change in the same
 * transaction, because the balance rules depend on both agreeing.
 */
#include "execution/Decreto.h"

#include "core/CamposGravacao.h"
#include "core/Contexto.h"
#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "execution/FichaDotacao.h"
#include "execution/RegrasExecucao.h"
#include "execution/TabelaRegrasGravacao.h"
#include "execution/TelaDecreto.h"
#include "planning/SaldoDotacao.h"

namespace tavrin {

namespace {

const QString kSqlLeisOrcamentarias = QStringLiteral("select NUMERO, VALOR, PERCENTUAL from TBLEIS where TIPO = 0");
const QString kSqlLeisDecreto =
    QStringLiteral("select NUMERO, DESCRICAO from tbLeis where tipo in (0,3,4,5,6) order by numero");
// An aggregate without grouping returns one row even when no line matches, so totaisLei reads it
// without testing for an empty result. Only 'S' lines count towards the law's ceilings.
const QString kSqlTotaisLei =
    QStringLiteral("select sum(VALOR_AD), sum(VALOR_SF) from TBDECRETO where TIPO = 'S' and LEI = :lei");
const QString kSqlSuperavit = QStringLiteral("select first 1 VL_SUPERAVITI from TBINFOR_REORGF");
// Changes nothing, but the update holds the law's row until the transaction ends, and its row
// count tells whether the law exists.
const QString kSqlTravarLei = QStringLiteral("update TBLEIS set NUMERO = NUMERO where NUMERO = :lei");
// The nine columns in this condition identify a line: the decree's number and year and the seven
// parts of the appropriation. The update and the delete use the same nine.
const QString kSqlLinha = QStringLiteral(R"(
select * from TBDECRETO
 where NUMERO = :numero and ANO = :anodec and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao
   and PROGRAMA = :programa and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte)");
const QString kSqlLeiDoDecreto =
    QStringLiteral("select first 1 LEI from TBDECRETO where NUMERO = :numero and ANO = :anodec");
const QString kSqlOrgao = QStringLiteral("select first 1 UND_GESTORA, INCORPORADO from TBORGAO where CODIGO = :orgao");
const QString kSqlEspecialNaDotacao = QStringLiteral(R"(
select count(*) from TBDECRETO
 where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao and PROGRAMA = :programa and ACAO = :acao
   and NDESP = :ndesp and FONTE = :fonte and TIPO in ('E', 'X'))");
// One decree never both credits and annuls the same element of one action and fonte.
const QString kSqlConflito = QStringLiteral(R"(
select count(*) from TBDECRETO
 where NUMERO = :numero and ANO = :anodec and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao
   and PROGRAMA = :programa and ACAO = :acao and FONTE = :fonte and TIPO <> :tipo
   and substring(NDESP from 1 for 6) = :elemento)");
const QString kSqlInserirDecreto = QStringLiteral(R"(
insert into TBDECRETO (NUMERO, ANO, DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, VALOR,
                       VALOR_SF, VALOR_EA, VALOR_AD, VALOR_OC, MMAA, DATACAD, LEI, OPERADOR)
values (:numero, :anodec, :data, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, :fonte, :tipo, :valor,
        :sf, :ea, :ad, :oc, :mmaa, :hoje, :lei, :operador))");
// Merge (sum = 1) and alteration (sum = 0) of the line with the nine keys.
const QString kSqlAtualizar = QStringLiteral(R"(
update TBDECRETO set VALOR = :valor + :soma * VALOR, VALOR_SF = :sf + :soma * VALOR_SF,
       VALOR_EA = :ea + :soma * VALOR_EA, VALOR_AD = :ad + :soma * VALOR_AD, VALOR_OC = :oc + :soma * VALOR_OC,
       MMAA = :mmaa, DATACAD = :hoje, OPERADOR = :operador
 where NUMERO = :numero and ANO = :anodec and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao
   and PROGRAMA = :programa and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte)");
const QString kSqlExcluirDecreto = QStringLiteral(R"(
delete from TBDECRETO
 where NUMERO = :numero and ANO = :anodec and ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao
   and PROGRAMA = :programa and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte)");
const QString kSqlReservado = QStringLiteral("select count(*) from TBRESERVARDECRETO where NUMERO = :numero");

// Drops the decree's number and year: lines of different decrees with the same seven codes share
// one appropriation.
ChaveDotacao chaveDe(const LinhaDecreto& l)
{
    return {l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, l.NDESP, l.FONTE};
}

// Supplies the nine keys that the line queries bind; callers append whatever else their statement
// names.
db::Params paramsLinha(const LinhaDecreto& l)
{
    db::Params p = chaveDe(l).params();
    p.push_back({QStringLiteral("numero"), l.NUMERO});
    p.push_back({QStringLiteral("anodec"), l.ANO});
    return p;
}

// A date equal to the sending date already counts as sent. When either date is invalid the answer
// is false, so an unset sending date blocks nothing.
bool dataEnviada(const ContextoDecreto& c, const QDate& d)
{
    return c.dataEnvioTCE.isValid() && d.isValid() && d <= c.dataEnvioTCE;
}

// The ceilings of an 'S' line against what is committed under its law
// (read inside `t` when given, after the law's row is locked).
QStringList testarLimites(db::Database& banco, db::Transaction* t, const LinhaDecreto& l, ModoDecreto modo,
                          const std::optional<LinhaDecreto>& anterior)
{
    if (l.TIPO != QLatin1Char('S') || l.LEI.isEmpty())
        return {};
    const TotaisLei tot = totaisLei(banco, l.LEI, t);
    const bool alterando = modo == ModoDecreto::Alterar && anterior;
    QStringList msgs;
    if (l.VALOR_AD > Currency()) {
        // The stored amount is taken out first, since the law's sum already holds it. With 500
        // under the law, of which 100 is this line, a change to 150 gives 550 and not 650.
        const Currency total = tot.valorAD + l.VALOR_AD - (alterando ? anterior->VALOR_AD : Currency());
        db::Query q(banco, t);
        q.setSql(QStringLiteral("select VALOR, PERCENTUAL from TBLEIS where NUMERO = :lei"));
        q.bind(QStringLiteral("lei"), l.LEI);
        q.open();
        const LeiOrcamentaria lei{l.LEI, q.field(QStringLiteral("VALOR")).asCurrency(),
                                  q.field(QStringLiteral("PERCENTUAL")).asCurrency()};
        // Reaching the ceiling exactly is allowed; only a total above it is refused. The surplus
        // test below works the same way.
        if (lei.autorizado() < total)
            msgs << msgLimiteAnulacao(lei.autorizado(), total);
    }
    if (l.VALOR_SF > Currency()) {
        const Currency total = tot.valorSF + l.VALOR_SF - (alterando ? anterior->VALOR_SF : Currency());
        const Currency superavit = superavitDisponivel(banco, t);
        if (total > superavit)
            msgs << msgLimiteSuperavit(superavit, total);
    }
    return msgs;
}

} // namespace

// A date text that does not fit dd/MM/yyyy becomes an invalid QDate instead of an error, and
// dataEnviada then treats an invalid sending date as nothing sent.
ContextoDecreto ContextoDecreto::atual()
{
    const auto& x = ctx();
    const auto data = [](const QString& s) { return QDate::fromString(s.trimmed(), QStringLiteral("dd/MM/yyyy")); };
    ContextoDecreto c{x.CompetenciaAtual, x.UnidadeGestora,     x.CpfOperador,
                      x.NivelAcesso,      data(x.DataEnvioTCE), data(x.DataProcessamento)};
    c.versaoFonte = x.VersaoFonte;
    return c;
}

bool nivelDecretoPermitido(int nivel)
{
    return nivel != 4;
}

// The result names a column for moverCredito, so an unknown type throws instead of falling back to
// some column. In the write this happens inside the transaction block.
QString colunaCredito(QChar tipo)
{
    switch (tipo.toLatin1()) {
    case 'S':
        return QStringLiteral("VL_SUP");
    case 'A':
        return QStringLiteral("VL_ANU");
    case 'E':
        return QStringLiteral("VL_ESP");
    case 'X':
        return QStringLiteral("VL_EXT");
    default:
        throw std::invalid_argument("tipo de decreto inválido");
    }
}

// Tells whether the balance stays at zero or above after the operation. An annulment lowers it and
// a credit raises it, so including a credit and deleting an annulment cannot fail. Altering first
// undoes the stored amount: with balance 100, an annulment going from 300 to 350 leaves 100 + 300
// - 350 = 50 and passes, while a credit going from 500 to 350 leaves 100 - 500 + 350 = -50 and is
// refused.
bool regraSaldo(ModoDecreto modo, QChar tipo, Currency saldo, Currency valor, Currency anterior)
{
    const bool anulacao = tipo == QLatin1Char('A');
    const Currency zero;
    switch (modo) {
    case ModoDecreto::Incluir:
        return anulacao ? saldo - valor >= zero : true;
    case ModoDecreto::Alterar:
        return anulacao ? saldo + anterior - valor >= zero : saldo - anterior + valor >= zero;
    case ModoDecreto::Excluir:
        return anulacao ? true : saldo - valor >= zero;
    }
    return false;
}

// A law of 1,000,000.00 with 25 percent authorises 250,000.00; the result is rounded to four
// decimal places.
Currency LeiOrcamentaria::autorizado() const
{
    return (valor * percentual / 100).rounded(4);
}

QList<LeiAutorizativa> leisParaDecreto(db::Database& banco)
{
    QList<LeiAutorizativa> leis;
    db::Query q(banco);
    q.setSql(kSqlLeisDecreto);
    q.open();
    for (; !q.eof(); q.next())
        leis.append({q.field(0).asString().trimmed(), q.field(1).asString().trimmed()});
    return leis;
}

// No budget law and more than one both give nullopt; only the second case warns, and only when
// avisar is set. A caller that must tell them apart cannot do so from the result.
std::optional<LeiOrcamentaria> leiOrcamentaria(db::Database& banco, bool avisar)
{
    db::Query q(banco);
    q.setSql(kSqlLeisOrcamentarias);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    if (q.recordCount() > 1) {
        // Which one would bind the ceiling is unknowable: say so rather than pick one.
        if (avisar)
            ui().warning(kMsgDuasLeisOrcamentarias, kCaptionSistema);
        return std::nullopt;
    }
    return LeiOrcamentaria{q.field(0).asString().trimmed(), q.field(1).asCurrency(), q.field(2).asCurrency()};
}

// Passing the write's transaction makes the sums include what that transaction sees after the
// law's row is locked; the earlier check passes none.
TotaisLei totaisLei(db::Database& banco, const QString& lei, db::Transaction* t)
{
    db::Query q(banco, t);
    q.setSql(kSqlTotaisLei);
    q.bind(QStringLiteral("lei"), lei);
    q.open();
    return {q.field(0).asCurrency(), q.field(1).asCurrency()};
}

Currency superavitDisponivel(db::Database& banco, db::Transaction* t)
{
    return banco.value(kSqlSuperavit, {}, t).asCurrency();
}

QString msgLimiteAnulacao(Currency autorizado, Currency total)
{
    return QStringLiteral("Não será possível gravar este DECRETO.\rO Percentual para suplementação (por Anulação de "
                          "Dotação) foi excedido.\r\rLimite Autorizado R$ ") +
           autorizado.format() + QStringLiteral("\rTotal Suplementado* R$ ") + total.format() +
           QStringLiteral("\r\r*O Total Suplementado inclui o valor deste Decreto.");
}

QString msgLimiteSuperavit(Currency superavit, Currency total)
{
    return QStringLiteral("Não será possível gravar este DECRETO.\rO Limite para suplementação (por Superáviti "
                          "Financeiro) foi excedido.\r\rSuperáviti Financeiro R$ ") +
           superavit.format() + QStringLiteral("\rTotal Suplementado* R$ ") + total.format() +
           QStringLiteral("\r\r*O Total Suplementado inclui o valor deste Decreto.");
}

// Only the seven appropriation codes of chave matter: its number and year are replaced by the
// arguments, and its amounts are ignored. The result is the line as stored, or nullopt when there
// is none.
std::optional<LinhaDecreto> lerLinhaDecreto(db::Database& banco, const QString& numero, const QString& ano,
                                            const LinhaDecreto& chave)
{
    LinhaDecreto k = chave;
    k.NUMERO = numero;
    k.ANO = ano;
    db::Query q(banco);
    q.setSql(kSqlLinha);
    q.bind(paramsLinha(k));
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return linhaDecretoDe([&q](const QString& c) { return q.field(c); });
}

// Shows the warning itself, so callers just stop on false.
bool numeroDecretoLivre(db::Database& banco, const QString& numero)
{
    if (banco.value(kSqlReservado, {{QStringLiteral("numero"), numero}}).asInteger() > 0) {
        ui().warning(kMsgNumeroReservado, kCaptionSistema);
        return false;
    }
    return true;
}

// Leading zeros are set aside before the length is judged. "000123" becomes "0123", "12345" is
// refused as too long, and "000" is refused as zero. Text of up to four characters comes back as
// typed, so "12" is not padded and an empty text stays empty without a warning.
std::optional<QString> numeroDecretoDigitado(const QString& texto)
{
    qsizetype zeros = 0;
    while (zeros < texto.size() && texto.at(zeros) == QLatin1Char('0'))
        ++zeros;
    const QString numero = texto.mid(zeros);
    if (!texto.isEmpty() && numero.isEmpty()) {
        ui().warning(kMsgNumeroDecretoZero, kCaptionSistema);
        return std::nullopt;
    }
    if (numero.size() > 4) {
        ui().warning(kMsgNumeroDecretoLongo.arg(texto), kCaptionSistema);
        return std::nullopt;
    }
    return texto.size() <= 4 ? texto : numero.rightJustified(4, QLatin1Char('0'));
}

namespace {

// The line's columns as the save rules read them.
db::Params camposRegraDecreto(const LinhaDecreto& l)
{
    return {{QStringLiteral("NUMERO"), l.NUMERO},       {QStringLiteral("ANO"), l.ANO},
            {QStringLiteral("ORGAO"), l.ORGAO},         {QStringLiteral("FUNCAO"), l.FUNCAO},
            {QStringLiteral("SUBFUNCAO"), l.SUBFUNCAO}, {QStringLiteral("PROGRAMA"), l.PROGRAMA},
            {QStringLiteral("ACAO"), l.ACAO},           {QStringLiteral("NDESP"), l.NDESP},
            {QStringLiteral("FONTE"), l.FONTE},         {QStringLiteral("TIPO"), QString(l.TIPO)},
            {QStringLiteral("VALOR"), l.VALOR},         {QStringLiteral("VALOR_SF"), l.VALOR_SF},
            {QStringLiteral("VALOR_EA"), l.VALOR_EA},   {QStringLiteral("VALOR_AD"), l.VALOR_AD},
            {QStringLiteral("VALOR_OC"), l.VALOR_OC},   {QStringLiteral("LEI"), l.LEI}};
}

} // namespace

// Runs every test that needs the user, and returns true only after the final confirmation. It can
// change l: an annulment receives its decree's law here, so the write must be given the same
// object. Nothing is locked, so whatever passes may have changed by the time of the write, which
// is why escreverLinhaDecreto tests the balance and the ceilings again.
bool verificarLinhaDecreto(db::Database& banco, const ContextoDecreto& c, LinhaDecreto& l, ModoDecreto modo,
                           const std::optional<LinhaDecreto>& anterior)
{
    const regras::ContextoRegra regra{banco, nullptr, c.ano().toInt(), c.competencia.left(2).toInt()};
    // The line's refusal by the save rule `nome` of TBDECRETO (read again
    // after the law an annulment takes from its decree).
    const auto falha = [&](const char* nome) {
        const db::Params campos = camposRegraDecreto(l);
        return regras::conferirRegraExecucao(QString::fromLatin1(nome), regra, regras::LinhaRegra(campos));
    };
    if (!nivelDecretoPermitido(c.nivel)) {
        ui().warning(kMsgNivelDecreto, kCaptionSistema);
        return false;
    }
    // The stored date decides, not the one now on the line; otherwise moving the date forward
    // would open a line already sent.
    if (modo == ModoDecreto::Alterar && anterior && dataEnviada(c, anterior->DATA)) {
        ui().warning(kMsgEnviadoTCEAlterar, kCaptionSistema);
        return false;
    }
    // A decree numbered 0000 is no decree: a number cut to four digits
    // from a longer one typed would otherwise be saved as it.
    if (modo == ModoDecreto::Incluir)
        if (const auto f = falha("decreto.numero-zero")) {
            ui().warning(f->mensagem, kCaptionSistema);
            return false;
        }
    if (modo == ModoDecreto::Incluir && l.NUMERO.size() == 4 && !numeroDecretoLivre(banco, l.NUMERO))
        return false;
    // From here to the completeness test failures are gathered in ok instead of returning, so the
    // user sees several warnings in one attempt.
    bool ok = true;
    // 1. The balance rule (the line's stored self given back when altered).
    if (const auto f = falha("decreto.saldo-da-dotacao")) {
        ui().warning(f->mensagem, kCaptionSistema);
        ok = false;
    }
    // 2. The date in the active competência; a new line's date also as leaving its field checks it.
    if (l.DATA.isValid() && !dataNaCompetencia(l.DATA, c.competencia)) {
        ui().warning(kMsgDataForaCompetenciaDecreto + QStringLiteral("\rCompetência: ") + c.competencia.left(2) +
                         QLatin1Char('/') + c.ano(),
                     kCaptionSistema);
        ok = false;
    } else if (l.DATA.isValid() && modo == ModoDecreto::Incluir &&
               !verificarDataDecreto(c, l.DATA, decretoDiario(banco, c.unidade))) {
        ok = false;
    }
    // Values the money columns cannot hold whole.
    for (Currency v : {l.VALOR, l.VALOR_SF, l.VALOR_EA, l.VALOR_AD, l.VALOR_OC})
        if (!valorEmCentavos(v)) {
            ui().warning(kMsgValorCasasDecimais, kCaptionSistema);
            ok = false;
            break;
        }
    // 3. An annulment joins a decree that has a saved line, under its law.
    if (l.TIPO == QLatin1Char('A')) {
        // Whatever law the caller put on the line is overwritten, because an annulment belongs to
        // the law of the decree it joins. The law rules below then see this value.
        l.LEI = banco.value(kSqlLeiDoDecreto, {{QStringLiteral("numero"), l.NUMERO}, {QStringLiteral("anodec"), l.ANO}})
                    .asString()
                    .trimmed();
        if (l.LEI.isEmpty())
            ui().warning(kMsgSuplementacaoNaoEncontrada, kCaptionSistema);
    }
    // 4. The law.
    for (const char* nome : {"decreto.lei-informada", "decreto.lei-cadastrada", "decreto.tipo"})
        if (const auto f = falha(nome)) {
            ui().warning(f->mensagem, kCaptionSistema);
            ok = false;
            break;
        }
    // 5. An incorporated órgão only for levels 1, 2 and 7.
    db::Query org(banco);
    org.setSql(kSqlOrgao);
    org.bind(QStringLiteral("orgao"), l.ORGAO);
    org.open();
    if (org.field(QStringLiteral("INCORPORADO")).asString().trimmed() == QLatin1String("S") && c.nivel != 1 &&
        c.nivel != 2 && c.nivel != 7) {
        ui().warning(kMsgIncorporacao, kCaptionSistema);
        ok = false;
    }
    // 6. Completeness.
    const bool chaves = !l.ORGAO.isEmpty() && !l.FUNCAO.isEmpty() && !l.SUBFUNCAO.isEmpty() && !l.PROGRAMA.isEmpty() &&
                        !l.ACAO.isEmpty() && !l.NDESP.isEmpty() && !l.FONTE.isEmpty();
    // An invalid date passes the competência test above and is caught here. Any failure gathered
    // in ok also ends here, so this message follows the more specific ones.
    if (!ok || !codigoCompleto(l.ANO, 4) || !l.DATA.isValid() || !chaves) {
        ui().error(kMsgTodosCampos);
        return false;
    }
    // The row's own fields, each refusal naming its field.
    for (const char* nome : {"decreto.numero", "decreto.lei-oito-digitos", "decreto.valor-positivo"})
        if (const auto f = falha(nome)) {
            ui().error(f->mensagem);
            return false;
        }
    // 7-9. The ceilings of a supplementation.
    const QStringList limites = testarLimites(banco, nullptr, l, modo, anterior);
    // The annulment and surplus ceilings can both fail for one line, so each message is shown
    // before refusing.
    for (const QString& m : limites)
        ui().warning(m, kCaptionSistema);
    if (!limites.isEmpty())
        return false;
    // 10. The cover adds up (an extraordinary credit has none).
    if (const auto f = falha("decreto.origem-recursos")) {
        ui().warning(f->mensagem, kCaptionSistema);
        return false;
    }
    // 15. Supplementing or annulling an appropriation a special credit opened.
    if (modo == ModoDecreto::Incluir && (l.TIPO == QLatin1Char('S') || l.TIPO == QLatin1Char('A')) &&
        banco.value(kSqlEspecialNaDotacao, chaveDe(l).params()).asInteger() > 0 &&
        !ui().question(kCaptionSistema, kMsgSuplementarEspecial))
        return false;
    return ui().question(kCaptionSistema, kMsgConfirmarDecreto);
}

// Writes the line and moves its amount in the appropriation record, in one transaction. Returns
// the refusal text, or nullopt when the write went through; it shows no message, so no dialog is
// open while rows are locked. In an inclusion every refusal comes before the first new row or
// amount is written.
std::optional<QString> escreverLinhaDecreto(db::Database& banco, const ContextoDecreto& c, const LinhaDecreto& l,
                                            ModoDecreto modo, const std::optional<LinhaDecreto>& anterior,
                                            TipoFicha ficha,
                                            const std::function<void(db::Transaction&)>& antesDeConfirmar)
{
    const ChaveDotacao chave = chaveDe(l);
    const QString ano = c.ano();
    std::optional<QString> recusa;
    auto bloco = [&](db::Transaction& t) {
        // Cleared at the start so that the block can run again from the top without keeping a
        // refusal from an earlier run.
        recusa.reset();
        // Saves under one law wait for each other here, so the totals read
        // below include every save that committed first.
        if (banco.execute(kSqlTravarLei, {{QStringLiteral("lei"), l.LEI}}, &t) == 0) {
            recusa = kMsgLeiNaoInformada;
            return;
        }
        const std::optional<FichaDotacao> ficha0 = lerFicha(banco, t, chave, ano, true);
        const bool especial = l.TIPO == QLatin1Char('E') || l.TIPO == QLatin1Char('X');
        // Including a special or extraordinary credit may open the appropriation: with no record
        // one is created, with a record whose leiAtual is zero that one is used, and with any
        // other leiAtual the line is refused. Every other case needs an existing record.
        bool criar = false;
        if (modo == ModoDecreto::Incluir && especial) {
            if (unidadeDoOrgao(banco, t, l.ORGAO) != c.unidade) {
                recusa = kMsgUnidadeIncluir;
                return;
            }
            if (ficha0 && ficha0->leiAtual != Currency()) {
                recusa = kMsgDotacaoJaExistente;
                return;
            }
            criar = !ficha0;
        } else if (!ficha0) {
            recusa = kMsgFichaNaoLocalizada;
            return;
        }
        if (modo == ModoDecreto::Alterar && anterior && dataEnviada(c, anterior->DATA)) {
            recusa = kMsgEnviadoTCEAlterar;
            return;
        }
        // The balance rule again under the lock: another save may have spent it.
        const regras::ContextoRegra noBloqueio{banco, &t, ano.toInt(), c.competencia.left(2).toInt()};
        const db::Params campos = camposRegraDecreto(l);
        if (const auto f = regras::conferirRegraExecucao(QStringLiteral("decreto.saldo-da-dotacao"), noBloqueio,
                                                         regras::LinhaRegra(campos))) {
            recusa = f->mensagem;
            return;
        }
        const QStringList limites = testarLimites(banco, &t, l, modo, anterior);
        if (!limites.isEmpty()) {
            // The function returns a single text, so when both ceilings fail their messages are
            // joined into one.
            recusa = limites.join(QStringLiteral("\r\r"));
            return;
        }
        db::Params p = paramsLinha(l);
        if (modo == ModoDecreto::Incluir) {
            p.push_back({QStringLiteral("tipo"), QString(l.TIPO)});
            // The conflict is judged on the first six digits of NDESP: "33903001" and "33903099"
            // both give "339030", so one decree cannot credit the first and annul the second for
            // the same action and fonte.
            p.push_back({QStringLiteral("elemento"), l.NDESP.left(6)});
            if (banco.value(kSqlConflito, p, &t).asInteger() > 0) {
                recusa = kMsgConflitoDecreto;
                return;
            }
        }
        if (criar)
            criarFicha(banco, t, chave, ano, ficha.OV, ficha.FS, c.hoje, c.cpfOperador);
        // Built afresh, so that the type and element added for the conflict query do not stay
        // among the parameters of the update.
        p = paramsLinha(l);
        p.insert(p.end(), {{QStringLiteral("valor"), l.VALOR},
                           {QStringLiteral("sf"), l.VALOR_SF},
                           {QStringLiteral("ea"), l.VALOR_EA},
                           {QStringLiteral("ad"), l.VALOR_AD},
                           {QStringLiteral("oc"), l.VALOR_OC},
                           {QStringLiteral("mmaa"), c.competencia},
                           {QStringLiteral("hoje"), c.hoje},
                           {QStringLiteral("operador"), c.cpfOperador}});
        // The appropriation record moves by what changed: the full amount for an inclusion, the
        // difference for an alteration. A line going from 500 to 350 moves it by -150.
        Currency delta = l.VALOR;
        if (modo == ModoDecreto::Alterar) {
            // With soma 0 the stored amounts are multiplied away and the new ones replace them.
            p.push_back({QStringLiteral("soma"), 0});
            if (banco.execute(kSqlAtualizar, p, &t) != 1) {
                recusa = kMsgFichaNaoLocalizada;
                return;
            }
            delta = l.VALOR - (anterior ? anterior->VALOR : Currency());
        } else {
            // With soma 1 a stored 200 and a new 50 become 250. The stored line keeps its own
            // DATA, TIPO and LEI, and the conflict query has already ruled out a line of another
            // type.
            p.push_back({QStringLiteral("soma"), 1});
            // The same nine keys in the decree: the amounts join that line.
            if (banco.execute(kSqlAtualizar, p, &t) == 0) {
                // The insert has no :soma. This removes the right parameter only while soma is the
                // last one pushed.
                p.pop_back();
                p.insert(p.end(), {{QStringLiteral("data"), l.DATA},
                                   {QStringLiteral("tipo"), QString(l.TIPO)},
                                   {QStringLiteral("lei"), l.LEI}});
                banco.execute(kSqlInserirDecreto, p, &t);
            }
        }
        // Comes after the line is written and in the same transaction, so the record moves only
        // for a line that was saved.
        moverCredito(banco, t, chave, ano, colunaCredito(l.TIPO), delta);
        // The caller's extra work runs last, on the same transaction and only when nothing was
        // refused, so it is part of the same save.
        if (antesDeConfirmar)
            antesDeConfirmar(t);
    };
    executarSerializado(banco, bloco);
    return recusa;
}

// The check may set the law on linha, and the write uses that same object. A refusal found during
// the write is shown only after the transaction block has ended.
bool gravarLinhaDecreto(db::Database& banco, const ContextoDecreto& c, LinhaDecreto& linha, ModoDecreto modo,
                        const std::optional<LinhaDecreto>& anterior, TipoFicha ficha)
{
    if (!verificarLinhaDecreto(banco, c, linha, modo, anterior))
        return false;
    if (const auto recusa = escreverLinhaDecreto(banco, c, linha, modo, anterior, ficha)) {
        ui().warning(*recusa, kCaptionSistema);
        return false;
    }
    return true;
}

// A forbidden level returns false with no message; the other two refusals warn. The date tested is
// the one on the line passed in.
bool podeAlterarLinhaDecreto(db::Database& banco, const ContextoDecreto& c, const LinhaDecreto& linha)
{
    if (!nivelDecretoPermitido(c.nivel))
        return false;
    if (banco.value(kSqlOrgao, {{QStringLiteral("orgao"), linha.ORGAO}}).asString().trimmed() != c.unidade) {
        ui().warning(kMsgUnidadeAlterar, kCaptionSistema);
        return false;
    }
    if (dataEnviada(c, linha.DATA)) {
        ui().warning(kMsgEnviadoTCEAlterar, kCaptionSistema);
        return false;
    }
    return true;
}

bool excluirLinhaDecreto(db::Database& banco, const ContextoDecreto& c, const LinhaDecreto& linha)
{
    if (!nivelDecretoPermitido(c.nivel))
        return false;
    if (banco.value(kSqlOrgao, {{QStringLiteral("orgao"), linha.ORGAO}}).asString().trimmed() != c.unidade) {
        ui().warning(kMsgUnidadeExcluir, kCaptionSistema);
        return false;
    }
    // The line is read again so that the type, date and amount used below are the stored ones, not
    // what the screen holds; the caller's line only supplies the keys.
    const auto salva = lerLinhaDecreto(banco, linha.NUMERO, linha.ANO, linha);
    if (!salva) {
        ui().warning(kMsgNaoFoiPossivelExcluirDecreto, kCaptionSistema);
        return false;
    }
    // The sending date and the balance are both tested before stopping, so both warnings can
    // appear; the confirmation is asked only when neither did.
    bool ok = true;
    if (dataEnviada(c, salva->DATA)) {
        ui().warning(kMsgEnviadoTCEExcluir, kCaptionSistema);
        ok = false;
    }
    const ChaveDotacao chave = chaveDe(*salva);
    // The period passed is December of the competência's year, whatever the active month: "032024"
    // gives "122024".
    const Currency saldo = SaldoDotacao(banco, chave.orgao, chave.funcao, chave.subfuncao, chave.programa, chave.acao,
                                        chave.ndesp, chave.fonte, QStringLiteral("12") + c.ano(), QString());
    if (!regraSaldo(ModoDecreto::Excluir, salva->TIPO, saldo, salva->VALOR)) {
        ui().warning(kMsgSaldoInsuficienteDecreto, kCaptionSistema);
        ok = false;
    }
    if (!ok || !ui().question(kCaptionSistema, kMsgConfirmaExclusaoDecreto))
        return false;
    std::optional<QString> recusa;
    executarSerializado(banco, [&](db::Transaction& t) {
        recusa.reset();
        // This read comes before the balance is computed again, and a missing record ends the
        // deletion with nothing changed.
        if (!lerFicha(banco, t, chave, c.ano(), true)) {
            recusa = kMsgNaoFoiPossivelExcluirDecreto;
            return;
        }
        // Read again under the lock: another workstation may have committed meanwhile.
        if (!regraSaldo(ModoDecreto::Excluir, salva->TIPO, saldoDotacaoEm(banco, t, chave, c.ano()), salva->VALOR)) {
            recusa = kMsgSaldoInsuficienteDecreto;
            return;
        }
        // Exactly one row must go. Zero means the line vanished after it was read above, and
        // taking its amount out of the record again would count the deletion twice.
        if (banco.execute(kSqlExcluirDecreto, paramsLinha(*salva), &t) != 1) {
            recusa = kMsgNaoFoiPossivelExcluirDecreto;
            return;
        }
        // The negative amount takes back from the credit column what saving the line had added.
        moverCredito(banco, t, chave, c.ano(), colunaCredito(salva->TIPO), -salva->VALOR);
    });
    if (recusa) {
        ui().warning(*recusa, kCaptionSistema);
        return false;
    }
    return true;
}

// Takes a function from column name to value, so the same conversion serves any source that can
// answer by name; lerLinhaDecreto passes the fields of its query. Texts are trimmed, which keeps
// the padding of fixed-length columns out of the keys and comparisons.
LinhaDecreto linhaDecretoDe(const std::function<db::Value(const QString&)>& valor)
{
    auto t = [&valor](const char* c) { return valor(QString::fromLatin1(c)).asString().trimmed(); };
    auto m = [&valor](const char* c) { return valor(QString::fromLatin1(c)).asCurrency(); };
    // These ten values fill the struct by position, so their order must follow its declaration;
    // the remaining members are set by name below.
    LinhaDecreto l{t("NUMERO"),   t("ANO"),    valor(QStringLiteral("DATA")).asDate(),
                   t("ORGAO"),    t("FUNCAO"), t("SUBFUNCAO"),
                   t("PROGRAMA"), t("ACAO"),   t("NDESP"),
                   t("FONTE")};
    // An empty type is read as 'S', so the line then falls under the rules for a supplementation,
    // ceilings included. The test also keeps at(0) away from an empty text.
    l.TIPO = t("TIPO").isEmpty() ? QLatin1Char('S') : t("TIPO").at(0);
    l.VALOR = m("VALOR");
    l.VALOR_SF = m("VALOR_SF");
    l.VALOR_EA = m("VALOR_EA");
    l.VALOR_AD = m("VALOR_AD");
    l.VALOR_OC = m("VALOR_OC");
    l.LEI = t("LEI");
    return l;
}

} // namespace tavrin
