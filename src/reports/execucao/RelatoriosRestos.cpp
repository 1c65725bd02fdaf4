/*
 * Answers the launcher's radio buttons for carried-over commitments, works and procurement. A
 * branch copies the filters it honours from ExecucaoRelatorio into a selection or straight into
 * the query call, and hands the rows to x.saida.emitir with a factory that builds the layout.
 * Questions to the user come before the query, because their answers shape the selection, the
 * title or the layout. The factories capture plain values by copy, so they do not lean on the
 * branch's locals.
 */
#include "reports/execucao/RelatoriosRestos.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "core/Relogio.h"
#include "accounting/layouts/execucao/TQr_Emi_DemonstrativoDeObras.h"
#include "report/PageFrame.h"
#include "reports/execucao/RelatoriosDespesa.h"
#include "reports/execucao/RelatoriosExecucao.h"
#include "reports/execucao/TQrEmi_RestosAPagar_para_balanco.h"
#include "reports/execucao/TQr_Emi_Rel_ConsultaLicitacao.h"
#include "reports/execucao/TQr_Emi_Rel_ConsultaLicitacaoVencida.h"
#include "reports/execucao/TQr_Emi_Rel_PagamentoRP.h"
#include "reports/execucao/TQr_Emi_Rel_RelacaoRestosAPagar.h"
#include "shell/ListaCodigos.h"

namespace tavrin {

namespace {

// Turns a blank filter 07 into nullopt, so that "no year" and a typed year stay distinct; " 2022 "
// becomes "2022".
std::optional<QString> anoDoFiltro(const FiltroExecucao& f)
{
    const QString y = f.ano.trimmed();
    return y.isEmpty() ? std::nullopt : std::optional<QString>(y);
}

// "Deseja Especificar Filtro?" and TFrmSelecaoCampo; No or a dialog given up: no filter.
std::optional<FiltroExtrato> filtroDeCampoRestos(ExecucaoRelatorio& x)
{
    // The question comes first, so it is shown even when no dialog is installed; the second test
    // keeps an unset escolherCampo from being called.
    if (!ui().question(kCaptionSistema, kMsgEspecificarFiltro) || !x.dialogos.escolherCampo)
        return std::nullopt;
    return x.dialogos.escolherCampo();
}

// Row 01 of RESTOS A PAGAR: by órgão, one year of inscription or all.
void relacaoRestos(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    SelecaoRestosAPagar s;
    s.competencia = f.competencia.mmaaaa();
    s.ano = anoDoFiltro(f);
    // Asked once and kept: the same choice goes to the query and to the title, so the heading
    // names the filter that was handed over.
    s.campo = filtroDeCampoRestos(x);
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    // Copied into a local so that the factory holds a bool and not a reference to the run.
    const bool historico = f.detalhar;
    x.saida.emitir(tituloRelacaoRestos(f.ano.trimmed(), s.campo), {}, consultaRelacaoRestosAPagar(x.banco, s),
                   [historico] { return std::make_unique<TQr_Emi_Rel_RelacaoRestosAPagar>(false, historico); });
}

// Row 02: one year in creditor order. An empty filter 07 asks for the year
// "" and so prints the no-movement page.
void relacaoRestosAlfabetica(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    SelecaoRestosAPagar s;
    s.competencia = f.competencia.mmaaaa();
    // Assigned directly and not through anoDoFiltro: the optional then holds a value even when the
    // text is empty, which keeps a blank filter from meaning every year.
    s.ano = f.ano.trimmed();
    s.alfabetica = true;
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    const bool historico = f.detalhar;
    x.saida.emitir(QStringLiteral("RELAÇÃO DOS RESTOS A PAGAR NO ANO DE ") + f.ano.trimmed() +
                       QStringLiteral(" EM ORDEM ALFABÉTICA"),
                   {}, consultaRelacaoRestosAPagar(x.banco, s),
                   [historico] { return std::make_unique<TQr_Emi_Rel_RelacaoRestosAPagar>(true, historico); });
}

// Row 03: the payments of the period, by source; filters 01 and 07.
void pagamentoRestos(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    SelecaoPagamentoRP s;
    s.inicio = f.inicio;
    s.fim = f.fim;
    s.conta = f.conta.trimmed();
    s.ano = anoDoFiltro(f);
    s.campo = filtroDeCampoRestos(x);
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    s.versaoFonte = ctx().VersaoFonte;
    // A year goes in the middle of the title, "PAGAMENTO DE RESTOS A PAGAR 2022 - POR ÓRGÃO E...",
    // so the constant cannot simply be extended at its end.
    const QString titulo = s.ano ? QStringLiteral("PAGAMENTO DE RESTOS A PAGAR ") + *s.ano +
                                       QStringLiteral(" - POR ÓRGÃO E FONTE DE PAGAMENTO ")
                                 : kTituloPagamentoRP;
    const bool historico = f.detalhar;
    x.saida.emitir(
        titulo, subtituloPeriodoPagamentos(f), consultaPagamentoRP(x.banco, s),
        [historico] { return std::make_unique<TQr_Emi_Rel_PagamentoRP>(historico); }, s.conta);
}

// Row 05: the warning every time; no managing unit chosen, no report.
void restosParaAbertura(ExecucaoRelatorio& x)
{
    ui().message(kCaptionSistema, kMsgAberturaRPAutomatizada, MsgIcon::Warning);
    const auto ugs = x.dialogos.escolherUnidadesGestoras ? x.dialogos.escolherUnidadesGestoras() : std::nullopt;
    // A missing dialog and a cancelled one both give nullopt, and an empty choice is treated the
    // same way; the return comes before any query runs.
    if (!ugs || ugs->isEmpty())
        return;
    // The competência is MMAAAA, so "032024" gives "2024".
    const QString ano = x.filtro.competencia.mmaaaa().mid(2, 4);
    // Read once: the lines and the total both derive from these accounts, so the two agree on the
    // printed page.
    const auto contas = exercicioParaAbertura(x.banco, *ugs);
    auto exercicio = linhasExercicioRP(contas);
    const Currency total = totalExercicioRP(contas);
    x.saida.emitir(
        QStringLiteral("RESTOS A PAGAR PARA ABERTURA DO BALANÇO - (") + RotuloUnidades(*ugs) + QLatin1Char(')'), {},
        consultaRestosParaAbertura(x.banco, *ugs),
        [ano, exercicio, total] { return std::make_unique<TQrEmi_RestosAPagar_para_balanco>(ano, exercicio, total); },
        {}, false, true);
}

// GERENCIAL row 11: the works demonstrative, one work with filter 08.
void consultaObra(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    // A blank filter 08 becomes nullopt below, so the query is not tied to one work.
    const QString w = f.obra.trimmed();
    x.saida.emitir(kTituloObras, report::linhaCompetencia(f.competencia.mmaaaa()),
                   consultaDemonstrativoDeObras(x.banco, f.competencia.mmaaaa(),
                                                w.isEmpty() ? std::nullopt : std::optional<QString>(w), f.escopo,
                                                f.grupoTrabalho),
                   [] { return std::make_unique<TQr_Emi_DemonstrativoDeObras>(); });
}

// GERENCIAL row 12: filters 05 and 06 up to the competência.
void consultaLicitacaoRamo(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    SelecaoLicitacao s;
    s.competencia = f.competencia.mmaaaa();
    s.numero = f.numeroLicitacao.trimmed();
    s.modalidade = f.modalidadeLicitacao;
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    // The managing unit comes from the session context, not from the launcher's filters.
    s.unidadeGestora = ctx().UnidadeGestora;
    x.saida.emitir(kTituloConsultaLicitacao, {}, consultaLicitacao(x.banco, s),
                   [] { return std::make_unique<TQr_Emi_Rel_ConsultaLicitacao>(); });
}

// GERENCIAL row 14: the prompt comes back with "1" until 1, 2 or 3; a
// cancelled box answers "1".
void licitacaoVencida(ExecucaoRelatorio& x)
{
    // Stays empty until filtroVencimentoDaResposta accepts an answer, so the loop has no exit
    // without a valid number.
    std::optional<int> filtro;
    while (!filtro)
        filtro = filtroVencimentoDaResposta(
            ui().inputBox(kCaptionSistema, kPromptFiltroLicitacaoVencida, QStringLiteral("1")));
    // The answer is also left in the shared context as text, a change that outlasts this branch.
    ctx().CodigosSelecionados = QString::number(*filtro);
    // The date is fixed here, so the layout gets the day of the run whenever the factory is
    // called.
    const QDate dia = hoje();
    // The cast relies on the loop letting through only 1 to 3. The answer is not an argument of
    // the query; it reaches the layout through the factory.
    const auto resposta = FiltroVencimento(*filtro);
    x.saida.emitir(kTituloLicitacaoVencida, {},
                   consultaLicitacaoVencida(x.banco, x.filtro.escopo, ctx().UnidadeGestora),
                   [resposta, dia] { return std::make_unique<TQr_Emi_Rel_ConsultaLicitacaoVencida>(resposta, dia); });
}

} // namespace

QString textoFiltroCampo(const std::optional<FiltroExtrato>& campo)
{
    // A field chosen without a code counts as no filter.
    if (!campo || campo->codigo.isEmpty())
        return {};
    // Only NDESP is matched by prefix, so a short code covers every longer one that begins with
    // it; other fields need the whole code.
    if (campo->campo == QLatin1String("NDESP"))
        return QStringLiteral("NDESP like '") + campo->codigo + QStringLiteral("%'");
    return campo->campo + QStringLiteral(" = '") + campo->codigo + QLatin1Char('\'');
}

// With "2022" and ORGAO 02001 the title is "RELAÇÃO DOS RESTOS A PAGAR DO ANO DE 2022 - ORGAO =
// '02001'".
QString tituloRelacaoRestos(const QString& ano, const std::optional<FiltroExtrato>& campo)
{
    const QString inicio = ano.isEmpty() ? QStringLiteral("RELAÇÃO DOS RESTOS A PAGAR")
                                         : QStringLiteral("RELAÇÃO DOS RESTOS A PAGAR DO ANO DE ") + ano;
    return inicio + QStringLiteral(" - ") + textoFiltroCampo(campo);
}

std::optional<int> filtroVencimentoDaResposta(const QString& resposta)
{
    // Compared as text before it is converted: " 2 " gives 2, while "02" or "+2", which toInt
    // alone would accept, give nullopt.
    const QString r = resposta.trimmed();
    if (r == QLatin1String("1") || r == QLatin1String("2") || r == QLatin1String("3"))
        return r.toInt();
    return std::nullopt;
}

void registrarRelatoriosRestos()
{
    // Must stay a reference; a copy would take the entries and be thrown away on return.
    auto& r = ramosRelatorios();
    r.insert(QStringLiteral("RadioButton38"), relacaoRestos);
    r.insert(QStringLiteral("RadioButton39"), relacaoRestosAlfabetica);
    r.insert(QStringLiteral("RadioButton46"), pagamentoRestos);
    r.insert(QStringLiteral("RadioButton52"), restosParaAbertura);
    r.insert(QStringLiteral("RadioButton33"), consultaObra);
    r.insert(QStringLiteral("RadioButton34"), consultaLicitacaoRamo);
    r.insert(QStringLiteral("RadioButton56"), licitacaoVencida);
}

} // namespace tavrin
