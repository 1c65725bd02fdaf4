/*
 * Rebuilds the accounting journal as one all-or-nothing run and turns the outcome into the text
 * shown to the user. gerarLancamentosContabeis reads the sources, checks the rules, deletes the
 * mode's lines, has gerarMeses run the generators and ends with the MSC alignment; a step that
 * reports failures keeps the later ones from running. Failures travel as a list of text lines, and
 * an empty list is what allows the commit. Notices gathered by the generators reach the result
 * only when the journal was written.
 */
#include "accounting/lancamentos/GeracaoLancamentos.h"

#include "accounting/lancamentos/AlinhamentoMSC.h"
#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "db/Database.h"

#include <QStringList>
#include <utility>

namespace tavrin {

namespace {

const QString kSqlApagarTudo = QStringLiteral(R"(delete from TBLANCONTABIL)");
// A month's block of numbers holds every line written while rebuilding that
// month, also those of another MMAA (the opening lines of month 00).
const QString kSqlApagarBloco =
    QStringLiteral(R"(delete from TBLANCONTABIL where NUMERO >= :inicio and NUMERO < :fim)");
const QString kSqlApagarAberturaEncerramento =
    QStringLiteral(R"(delete from TBLANCONTABIL where TPMOVIMENTO in (1, 3))");
const QString kSqlContarLinhas = QStringLiteral(R"(select count(*) from TBLANCONTABIL)");

// Works in the rebuild's transaction, so a later rollback brings the deleted lines back.
void apagar(db::Database& banco, db::Transaction& t, ModoGeracao modo, const Competencia& c)
{
    switch (modo) {
    case ModoGeracao::Mes:
        // The upper bound is exclusive, so neighbouring months do not overlap: month 3 deletes
        // from 3000000 up to but not including 4000000. The LL suffix makes the product 64-bit.
        banco.execute(kSqlApagarBloco,
                      {{QStringLiteral("inicio"), db::Value(c.mes() * 1000000LL)},
                       {QStringLiteral("fim"), db::Value((c.mes() + 1) * 1000000LL)}},
                      &t);
        break;
    case ModoGeracao::AteCompetencia:
        // Lines of months after the competência go too, and the run does not rebuild those months:
        // with competência 05, the loop in gerarMeses ends at May.
        banco.execute(kSqlApagarTudo, {}, &t);
        break;
    case ModoGeracao::AberturaEncerramento:
        banco.execute(kSqlApagarAberturaEncerramento, {}, &t);
        break;
    }
}

// The mode is tested before the months, so in mode 3 an unflagged generator stays out even in a
// month it normally runs in. With competência 11, a DezembroNaCompetencia generator runs in no
// month.
bool rodaNoMes(const GeradorLancamentos& g, ModoGeracao modo, int mes, const Competencia& c)
{
    if (modo == ModoGeracao::AberturaEncerramento && !g.naAberturaEncerramento)
        return false;
    switch (g.meses) {
    case GeradorLancamentos::Meses::Todos:
        return true;
    case GeradorLancamentos::Meses::Janeiro:
        return mes == 1;
    case GeradorLancamentos::Meses::DezembroNaCompetencia:
        return mes == 12 && c.mes() == 12;
    }
    return false;
}

QString textoLinhas(int linhas)
{
    return QStringLiteral("Foram realizados ") + QString::number(linhas) + QStringLiteral(" Lançamento Contábeis.");
}

// A refused rebuild wrote nothing: the count is the journal's of before.
QString textoLinhasMantidas(int linhas)
{
    return kMsgLancamentosMantidosTotal.arg(linhas);
}

// A rule naming an account that takes no entries would post a line the MSC
// and the statements cannot place: every such rule is named, each of its
// accounts a failure line, before a line is written.
QStringList regrasEmContasSinteticas(const FontesLancamentos& f)
{
    QStringList falhas;
    // Every rule that todas gives is checked, whatever the mode or the months asked for, so a bad
    // rule also stops a run that might not have used it.
    for (const RegraEvento* regra : f.regras.todas()) {
        const std::pair<const char*, const QString*> lados[] = {{"débito", &regra->CONTA_DEB},
                                                                {"crédito", &regra->CONTA_CRED}};
        // A rule refused on both sides gives two lines. One arg call fills in the three texts
        // together, so a % sequence inside one of them is not taken for a place marker.
        for (const auto& [lado, conta] : lados)
            if (f.contaSintetica(*conta))
                falhas << QStringLiteral("   * Regra %1 do evento %2 (referência %3): a conta de %4 %5 não aceita "
                                         "lançamentos no plano do exercício")
                              .arg(regra->CODIGO)
                              .arg(regra->EVENTO)
                              .arg(regra->REFERENCIA, QString::fromUtf8(lado), *conta);
    }
    return falhas;
}

// Every month of the run, each generator in its order: the failures, one
// line each (the generator, its month, the source row it stopped on).
QStringList gerarMeses(db::Database& banco, db::Transaction& t, const FontesLancamentos& fontes, ModoGeracao modo,
                       const Competencia& competencia, const std::vector<GeradorLancamentos>& geradores,
                       std::map<QString, Currency>& receitasSemBanco, std::map<int, QString>& semRegistro,
                       std::set<QString>& restosSemConta, const ItensMscPorConta* itensMsc)
{
    QStringList falhas;
    EscritorLancamentos escritor(banco, t, fontes, competencia.ano(), modo == ModoGeracao::AberturaEncerramento,
                                 itensMsc);
    // Mode Mes makes the loop run once: with competência 05 it covers May alone, while the other
    // two modes cover months 1 to 5.
    const int primeiro = modo == ModoGeracao::Mes ? competencia.mes() : 1;
    for (int mes = primeiro; mes <= competencia.mes(); ++mes) {
        escritor.iniciarMes(mes);
        // g is new each month, but the collections it points to belong to the caller, so what
        // January gathers is still there in May.
        GeracaoMes g{fontes, escritor, modo, competencia, mes, escritor.mmaa(), &banco, &t, &receitasSemBanco};
        g.empenhosSemRegistro = &semRegistro;
        g.restosSemConta = &restosSemConta;
        for (const GeradorLancamentos& gerador : geradores) {
            if (!rodaNoMes(gerador, modo, mes, competencia))
                continue;
            // Without this, a generator failing before it names a row would be reported with the
            // row left by the one before it.
            escritor.limparOrigem();
            // A failure does not stop the run: the remaining generators and months still go, so
            // one answer can name several problems. Lines already written do not matter, since a
            // non-empty list ends in a rollback.
            try {
                gerador.gerar(g);
            } catch (const std::exception& e) {
                // FalhaLancamento gives its reason through motivo; any other standard exception
                // has only what, read here as UTF-8.
                const QString motivo = dynamic_cast<const FalhaLancamento*>(&e)
                                           ? static_cast<const FalhaLancamento&>(e).motivo()
                                           : QString::fromUtf8(e.what());
                // A linhaFalha of "Receitas " in month 052024 gives "Receitas 052024 - TBCAIXA
                // CODIGO 7 ID 12: " and the reason. The part after the dash is left out when no
                // row had been named.
                QString linha = gerador.linhaFalha + g.mmaa;
                if (!escritor.origem().isEmpty())
                    linha += QStringLiteral(" - ") + escritor.origem();
                falhas << linha + QStringLiteral(": ") + motivo;
            }
        }
    }
    return falhas;
}

} // namespace

// The full count is what makes the engine visit the rows; taking the number from a running total
// instead would leave the old versions uncleared.
int recolherVersoesAntigasDiario(db::Database& banco)
{
    return int(banco.value(kSqlContarLinhas).asInteger());
}

// The text is compared exactly, so "01" or " 1" gives nullopt.
std::optional<ModoGeracao> modoGeracao(const QString& texto)
{
    if (texto == u"1")
        return ModoGeracao::Mes;
    if (texto == u"2")
        return ModoGeracao::AteCompetencia;
    if (texto == u"3")
        return ModoGeracao::AberturaEncerramento;
    return std::nullopt;
}

// Only what gerarMeses catches and the refused rules become an answer. An exception from reading,
// deleting or the final alignment passes through to the caller, so callers need to handle both
// ways of failing.
ResultadoGeracao gerarLancamentosContabeis(db::Database& banco, ModoGeracao modo, const Competencia& competencia,
                                           const std::vector<GeradorLancamentos>& geradores,
                                           const ItensMscPorConta* itensMsc)
{
    QStringList falhas;
    ResultadoGeracao r;
    std::map<QString, Currency> receitasSemBanco;
    std::map<int, QString> semRegistro;
    std::set<QString> restosSemConta;
    {
        // The enclosing block ends this object's life before the journal is counted below, so the
        // count runs outside the rebuild's transaction.
        db::Transaction t(banco, db::TransactionOptions{false, true, -1});
        const FontesLancamentos fontes = FontesLancamentos::ler(banco, t);
        // Every line is written as the MSC validation would leave it, so the
        // MSC made after any rebuild finds nothing to rewrite.
        const ItensMscPorConta itens = itensMsc ? *itensMsc : itensMscPorConta(banco, competencia.ano(), &t);
        falhas = regrasEmContasSinteticas(fontes);
        if (falhas.isEmpty()) {
            apagar(banco, t, modo, competencia);
            falhas = gerarMeses(banco, t, fontes, modo, competencia, geradores, receitasSemBanco, semRegistro,
                                restosSemConta, &itens);
            // 211110201 follows 211110101's template only while that one has
            // lines: known now that the journal is written.
            if (falhas.isEmpty())
                alinharPendentesMSC(banco, t, itens, competencia.ano());
        }
        // Tested afresh because gerarMeses has replaced the list of the rule check with its own.
        if (falhas.isEmpty())
            t.commit();
        else
            t.rollback();
    }
    if (falhas.isEmpty()) {
        // The count of the lines written clears the ones the run deleted.
        r.linhas = recolherVersoesAntigasDiario(banco);
        r.texto = textoLinhas(r.linhas);
        // The maps and the set are ordered, which fixes the order of the notices: revenue codes as
        // text, commitments by number, so 9 comes before 10.
        for (const auto& [codigo, valor] : receitasSemBanco)
            r.receitasSemBancoVpa.push_back({codigo, valor});
        for (const auto& [nemp, falta] : semRegistro)
            r.empenhosSemRegistro << QStringLiteral("Empenho %1: %2").arg(nemp).arg(falta);
        for (const QString& linha : restosSemConta)
            r.restosSemConta << linha;
        return r;
    }
    // The notices gathered so far are dropped here, as they speak of lines that were rolled back.
    r.falhou = true;
    r.linhas = int(banco.value(kSqlContarLinhas).asInteger());
    // A single carriage return separates lines and a double one leaves a blank line between the
    // parts.
    r.texto = kMsgErrosGeracaoLancamentos + u'\r' + falhas.join(u'\r') + QStringLiteral("\r\r") +
              kMsgLancamentosMantidos + QStringLiteral("\r\r") + textoLinhasMantidas(r.linhas);
    return r;
}

QString avisoReceitasSemBancoVpa(const ResultadoGeracao& r)
{
    if (r.receitasSemBancoVpa.empty())
        return {};
    // The heading has to stay first in the text, since respostaDeFalha recognises the notice by
    // it.
    QString texto = kMsgReceitasSemBancoVpa;
    for (const ReceitaSemBancoVpa& receita : r.receitasSemBancoVpa)
        texto += u'\r' + receita.codigo + QStringLiteral(" - ") + receita.valor.format();
    return texto;
}

QString avisoEmpenhosSemRegistro(const ResultadoGeracao& r)
{
    if (r.empenhosSemRegistro.isEmpty())
        return {};
    return kMsgEmpenhosSemRegistro + u'\r' + r.empenhosSemRegistro.join(u'\r');
}

QString avisoRestosSemConta(const ResultadoGeracao& r)
{
    if (r.restosSemConta.isEmpty())
        return {};
    return kMsgRestosSemConta + u'\r' + r.restosSemConta.join(u'\r');
}

QString respostaGeracao(const ResultadoGeracao& r)
{
    if (r.falhou)
        return r.texto;
    QStringList avisos;
    // Empty notices are skipped before joining; otherwise the text could begin with a separator
    // and respostaDeFalha would take it for a failure.
    for (const QString& a : {avisoReceitasSemBancoVpa(r), avisoEmpenhosSemRegistro(r), avisoRestosSemConta(r)})
        if (!a.isEmpty())
            avisos << a;
    return avisos.join(QStringLiteral("\r\r"));
}

// Tells by the first words only, and any of the three headings can come first because empty
// notices are left out. A new kind of notice must be added here as well as in respostaGeracao, or
// a written journal would count as failed.
bool respostaDeFalha(const QString& resposta)
{
    return !resposta.isEmpty() && !resposta.startsWith(kMsgReceitasSemBancoVpa) &&
           !resposta.startsWith(kMsgEmpenhosSemRegistro) && !resposta.startsWith(kMsgRestosSemConta);
}

} // namespace tavrin
