#include "reports/documentos/RelatoriosEmissaoGuias.h"

#include "core/Contexto.h"
#include "core/ValoresExecucao.h"
#include "reports/documentos/TQrEmi_Empenho.h"

namespace tavrin {

namespace {

// Rows 01 to 07, 09 and 10: one file (or job) for the whole period.
void emitirLinha(ExecucaoRelatorio& x, int linha)
{
    RespostasEmissao r;
    if (linha <= 3)
        r.retencao = perguntarRetencaoGuias(linha);
    if (linha == 2)
        r.fonte = perguntarFonteGuias();
    const EmissaoPreparada e =
        prepararEmissaoGuias(x.banco, linha, filtroEmissaoGuias(x.filtro, ctx().TituloEstado), r);
    // Rows 01 to 07 without a movement produce nothing, silently.
    if (!e.relatorio)
        return;
    x.saida.emitirRelatorio(*e.relatorio, e.titulo, e.conta);
}

// Row 08: the notes of the interval chosen, through the print dialog.
void notasPorIntervalo(ExecucaoRelatorio& x)
{
    if (!x.dialogos.escolherIntervaloEmpenho || !x.dialogos.imprimirDocumento)
        return;
    const std::optional<IntervaloEmpenho> intervalo = x.dialogos.escolherIntervaloEmpenho();
    if (!intervalo)
        return;
    PedidoDocumento pedido;
    pedido.tipo = 0;
    // The notes are printed with the interval's or period's own condition,
    // in one read; the numbers are the dialog's list.
    pedido.selecaoEmpenhos = selecaoNotasDaEmissao(*intervalo, filtroEmissaoGuias(x.filtro, ctx().TituloEstado));
    pedido.empenhos = numerosNotasEmpenho(x.banco, *pedido.selecaoEmpenhos);
    x.dialogos.imprimirDocumento(pedido);
}

} // namespace

FiltroEmissaoGuias filtroEmissaoGuias(const FiltroExecucao& f, const QString& tituloEstado)
{
    FiltroEmissaoGuias g;
    g.inicio = f.inicio;
    g.fim = f.fim;
    g.escopo = f.escopo;
    g.grupoTrabalho = f.grupoTrabalho;
    g.contaReduzida = f.conta;
    g.codReceita = f.codigoReceita;
    g.tituloEstado = tituloEstado;
    return g;
}

void registrarEmissaoGuias()
{
    auto& r = ramosRelatorios();
    const struct {
        const char* botao;
        int linha;
    } linhas[] = {{"RadioButton6", 1},  {"RadioButton10", 2}, {"RadioButton7", 3},
                  {"RadioButton8", 4},  {"RadioButton9", 5},  {"RadioButton45", 6},
                  {"RadioButton15", 7}, {"RadioButton57", 9}, {"RadioButton62", 10}};
    for (const auto& l : linhas) {
        const int linha = l.linha;
        r.insert(QString::fromLatin1(l.botao), [linha](ExecucaoRelatorio& x) { emitirLinha(x, linha); });
    }
    r.insert(QStringLiteral("RadioButton16"), notasPorIntervalo);
}

} // namespace tavrin
