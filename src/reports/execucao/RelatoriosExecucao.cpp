/*
 * Prints the commitment and decree lists of the launcher. A branch takes an ExecucaoRelatorio,
 * copies dates, scope and work group from its filter into a selection, asks its questions through
 * ui() or x.dialogos, and hands title, subtitle, query result and a report factory to
 * x.saida.emitir. Questions come before the query, so a run given up at a prompt reaches neither
 * the database nor the output. Two parsers turn prompt text into selection values; their outer
 * nullopt means the prompt must come again. registrarRelatoriosExecucao enters the branches in
 * ramosRelatorios() and calls the registrars of four sibling groups.
 */
#include "reports/execucao/RelatoriosExecucao.h"

#include "core/Interaction.h"
#include "reports/execucao/RelatoriosConsolidacao.h"
#include "reports/execucao/RelatoriosDespesa.h"
#include "reports/execucao/RelatoriosRestos.h"
#include "reports/execucao/RelatoriosReceita.h"
#include "reports/execucao/TQr_Emi_EmpenhosAnulados.h"
#include "reports/execucao/TQr_Emi_Rel_RelacaoDecretos.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhos.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagar.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa.h"
#include "reports/execucao/TQr_Emi_RelacaoDosEmpenhosAPagarPorFornecedor.h"

namespace tavrin {

namespace {

// Surrounding blanks are dropped first, so " 3 " gives 3, while an empty answer, "3,5" or a number
// too large for int gives nullopt. The two answer parsers below read that nullopt as no
// restriction, not as a wrong answer.
std::optional<int> inteiro(const QString& texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// "Deseja Especificar Filtro?": the field filter, or none. Giving up the
// dialog leaves no filter, as No does.
std::optional<FiltroExtrato> filtroDeCampo(ExecucaoRelatorio& x)
{
    // The question comes first and the callback is tested after it, so with no escolherCampo
    // installed a Yes still ends in no filter.
    if (!ui().question(kCaptionSistema, kMsgEspecificarFiltro) || !x.dialogos.escolherCampo)
        return std::nullopt;
    return x.dialogos.escolherCampo();
}

// Cancel at the order or supplier prompt returns before the query runs, whereas giving up the
// field filter just leaves s.campo empty and the run goes on.
void relacaoDosEmpenhos(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    QString titulo = kTituloRelacaoEmpenhos;
    SelecaoRelacaoEmpenhos s;
    s.inicio = f.inicio;
    s.fim = f.fim;
    s.corte.data = f.fim;
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    s.campo = filtroDeCampo(x);
    const auto ordem = perguntarAteValido(kPromptOrdemEmpenhos, {}, [](const QString& r) {
        return r == QLatin1String("1") || r == QLatin1String("2") || r == QLatin1String("3") || r == QLatin1String("4");
    });
    if (!ordem)
        return;
    // The check above lets through just "1" to "4", so toInt cannot fail. The cast needs Ordem's
    // numeric values to follow the prompt's numbering; a reordered enum would sort by the wrong
    // column.
    s.ordem = SelecaoRelacaoEmpenhos::Ordem(ordem->toInt());
    if (s.ordem == SelecaoRelacaoEmpenhos::Ordem::Fornecedor) {
        // S and N pass in either case, hence the case-blind comparison again below. "N" leaves
        // s.credores unset and keeps the plain title.
        const auto filtrar = perguntarAteValido(kPromptFiltrarFornecedor, QStringLiteral("N"), [](const QString& r) {
            return r.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ||
                   r.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
        });
        if (!filtrar)
            return;
        if (filtrar->compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) {
            titulo = kTituloRelacaoEmpenhosFornecedor;
            // Giving up the creditor choice ends the run: there is no list to print.
            if (!x.dialogos.escolherCredores)
                return;
            s.credores = x.dialogos.escolherCredores();
            if (!s.credores)
                return;
        }
    }
    // Copied into a local so that the factory captures a plain bool and holds no reference to the
    // filter.
    const bool historico = f.detalhar;
    x.saida.emitir(titulo, f.linhaPeriodo(), consultaRelacaoDosEmpenhos(x.banco, s),
                   [historico] { return std::make_unique<TQr_Emi_RelacaoDosEmpenhos>(historico, false); });
}

// Asked once; a whole number outside the list asks again, Cancel takes the starting "4".
std::optional<QString> perguntarTipoEmpenho()
{
    // An empty outer optional keeps the loop going, and *t strips that level off, leaving a type
    // or nullopt for no restriction: "7" asks again, "2" returns "2", "4" returns nullopt.
    for (;;) {
        const QString r = ui().inputBox(kCaptionSistema, kPromptTipoEmpenho, QStringLiteral("4"));
        if (const auto t = tipoEmpenhoDaResposta(r))
            return *t;
    }
}

// Common start of the three lists built on consultaEmpenhosAPagar. Order, commitment type, field
// filter and goal type keep their defaults here; a caller sets those it needs.
SelecaoEmpenhosAPagar selecaoAPagar(const FiltroExecucao& f)
{
    SelecaoEmpenhosAPagar s;
    s.inicio = f.inicio;
    s.fim = f.fim;
    s.competencia = f.competencia.mmaaaa();
    s.escopo = f.escopo;
    s.grupoTrabalho = f.grupoTrabalho;
    return s;
}

// Neither question can stop this run: Cancel in the type prompt or in the field filter amounts to
// no restriction.
void empenhosAPagar(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    SelecaoEmpenhosAPagar s = selecaoAPagar(f);
    s.tipoEmpenho = perguntarTipoEmpenho();
    s.campo = filtroDeCampo(x);
    const bool historico = f.detalhar;
    x.saida.emitir(kTituloEmpenhosAPagar, f.linhaPeriodo(QStringLiteral(" à ")), consultaEmpenhosAPagar(x.banco, s),
                   [historico] { return std::make_unique<TQr_Emi_RelacaoDosEmpenhosAPagar>(historico, false); });
}

// The order is set in the selection because the query function is shared with the other lists.
// f.detalhar plays no part here, as this report is built without arguments.
void empenhosAPagarAlfa(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    SelecaoEmpenhosAPagar s = selecaoAPagar(f);
    s.ordem = SelecaoEmpenhosAPagar::Ordem::Alfabetica;
    s.tipoEmpenho = perguntarTipoEmpenho();
    x.saida.emitir(kTituloEmpenhosAPagarAlfa, f.linhaPeriodo(QStringLiteral(" à ")), consultaEmpenhosAPagar(x.banco, s),
                   [] { return std::make_unique<TQr_Emi_RelacaoDosEmpenhosAPagarOrdemAlfa>(); });
}

void empenhosPorMeta(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    const auto grupo = perguntarAteValido(kPromptAgrupar, QStringLiteral("1"), [](const QString& r) {
        return r == QLatin1String("1") || r == QLatin1String("2");
    });
    if (!grupo)
        return;
    const int ano = f.competencia.ano();
    std::optional<MetaEscolhida> meta;
    // The same ano picks the prompt and, inside metaDaResposta, the table of suffixes, so the
    // choices offered and the text added to the title stay in step. For 2020 the answer "12" asks
    // again, and "0" ends the loop with goal "0".
    while (!meta)
        meta = metaDaResposta(
            ui().inputBox(kCaptionSistema, ano > 2019 ? kPromptMetaCovid : kPromptMetaAnterior, QStringLiteral("0")),
            ano);
    SelecaoEmpenhosAPagar s = selecaoAPagar(f);
    s.tipoMeta = meta->tipoMeta;
    // The grouping answer decides both the order of the rows and the report class below; the two
    // must change together.
    const bool porFornecedor = *grupo == QLatin1String("2");
    s.ordem = porFornecedor ? SelecaoEmpenhosAPagar::Ordem::Fornecedor : SelecaoEmpenhosAPagar::Ordem::Orgao;
    const bool historico = f.detalhar;
    x.saida.emitir(kTituloEmpenhosMeta + meta->sufixo, f.linhaPeriodo(QStringLiteral(" à ")),
                   consultaEmpenhosAPagar(x.banco, s),
                   [historico, porFornecedor]() -> std::unique_ptr<report::FramedReport> {
                       // The two branches create different classes, so the lambda has to name its
                       // return type; the two unique_ptr types would not deduce to one.
                       if (porFornecedor)
                           return std::make_unique<TQr_Emi_RelacaoDosEmpenhosAPagarPorFornecedor>(historico, true);
                       return std::make_unique<TQr_Emi_RelacaoDosEmpenhosAPagar>(historico, true);
                   });
}

void empenhosAnulados(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    // Filled by position, so the values must keep the order in which the struct declares its
    // fields; swapped dates would compile unnoticed.
    SelecaoEmpenhosAnulados s{f.inicio, f.fim, f.competencia.mmaaaa(), f.escopo, f.grupoTrabalho};
    const bool historico = f.detalhar;
    x.saida.emitir(kTituloEmpenhosAnulados, {}, consultaEmpenhosAnulados(x.banco, s),
                   [historico] { return std::make_unique<TQr_Emi_EmpenhosAnulados>(historico); });
}

void relacaoDecretos(ExecucaoRelatorio& x)
{
    const FiltroExecucao& f = x.filtro;
    SelecaoDecretos s{f.inicio, f.fim, f.escopo, f.grupoTrabalho};
    x.saida.emitir(kTituloDecretos, f.linhaPeriodo(), consultaDecretos(x.banco, s),
                   [] { return std::make_unique<TQr_Emi_Rel_RelacaoDecretos>(); });
}

} // namespace

// Outer nullopt means ask again, inner nullopt means no restriction. std::optional<QString>() must
// stay spelled out: a bare std::nullopt in its place would empty the outer level and repeat the
// prompt.
std::optional<std::optional<QString>> tipoEmpenhoDaResposta(const QString& resposta)
{
    const auto n = inteiro(resposta);
    if (!n)
        return std::optional<QString>();
    // Rebuilding the text from the number normalises it: " 02 " becomes "2".
    if (*n >= 1 && *n <= 3)
        return std::optional<QString>(QString::number(*n));
    if (*n == 4)
        return std::optional<QString>();
    return std::nullopt;
}

// Up to 2019 "0" sets no goal condition; from 2020 it is a goal of its own. So "0" gives an empty
// MetaEscolhida for 2019 but tipoMeta "0" with the first Covid suffix for 2020, while "4" gives
// "4" and " (4 - Obras)" in both. Text that is not a whole number leaves the goal unrestricted in
// either year.
std::optional<MetaEscolhida> metaDaResposta(const QString& resposta, int ano)
{
    static const char* const covid[] = {" (0 - Despesas Covid (PFEC-Art. 5º, I))",
                                        " (1 - Despesas Covid (PFEC-Art. 5º, II))",
                                        " (2 - Despesas Covid (PFEC-Art. 2º))",
                                        " (3 - Despesas Covid (PFEC-Art. 9º))",
                                        " (4 - Obras)",
                                        " (5 - Combustivel)",
                                        " (6 - Pessoal)",
                                        " (7 - Outras)",
                                        " (8 - Adiantamentos)",
                                        " (9 - Despesa COVID-19)"};
    static const char* const anterior[] = {"",
                                           " (1 - Serviço)",
                                           " (2 - Transferência)",
                                           " (3 - Equipamento)",
                                           " (4 - Obras)",
                                           " (5 - Combustivel)",
                                           " (6 - Pessoal)",
                                           " (7 - Outras)",
                                           " (8 - Adiantamentos)",
                                           " (9 - Despesa COVID-19)"};
    const auto n = inteiro(resposta);
    if (!n)
        return MetaEscolhida{};
    // Also guards the array index below: both tables hold ten entries, 0 to 9, so a further goal
    // needs an entry in each table, a wider range here and longer prompts.
    if (*n < 0 || *n > 9)
        return std::nullopt;
    if (ano <= 2019 && *n == 0)
        return MetaEscolhida{};
    return MetaEscolhida{QString::number(*n), QString::fromUtf8(ano > 2019 ? covid[*n] : anterior[*n])};
}

void registrarRelatoriosExecucao()
{
    auto& r = ramosRelatorios();
    r.insert(QStringLiteral("RadioButton21"), empenhosAPagar);
    r.insert(QStringLiteral("RadioButton22"), empenhosAPagarAlfa);
    r.insert(QStringLiteral("RadioButton20"), empenhosPorMeta);
    r.insert(QStringLiteral("RadioButton19"), empenhosAnulados);
    r.insert(QStringLiteral("RadioButton32"), relacaoDosEmpenhos);
    r.insert(QStringLiteral("RadioButton42"), relacaoDecretos);
    // With these four calls, one call to this function fills the table for the commitment lists
    // and the sibling groups.
    registrarRelatoriosDespesa();
    registrarRelatoriosRestos();
    registrarRelatoriosConsolidacao();
    registrarRelatoriosReceita();
}

} // namespace tavrin
