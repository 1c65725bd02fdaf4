#include "fiscal/anexos/MolduraFiscal.h"

#include "core/Competencia.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/parametros/NotasExplicativas.h"

namespace tavrin {

using namespace report;

// clang-format off
const QString kNotaF1 = QString::fromUtf8(
    "A coluna INSCRITOS EM RESTOS A PAGAR NÃO PROCESSADOS poderá ser apresentada somente no último bimestre.");
const QString kNotaF2 = QString::fromUtf8(
    "1 Como a Portaria MPS 746/2011 determina que os recursos provenientes desses aportes devem permanecer aplicados, no mínimo, por 5 (cinco) anos, essa receita não deverá compor o total das receitas previdenciárias do período de apuração\n"
    "2 O resultado previdenciário poderá ser apresentada por meio da diferença entre previsão da receita e a dotação da despesa e entre a receita realizada e a despesa liquidada (do 1º ao 5º bimestre) e a despesa liquidada (no 6º bimestre).");
const QString kNotaF3 = QString::fromUtf8(
    "1 Limites mínimos anuais a serem cumpridos no encerramento do exercício.\n"
    "2 Art. 21, § 2º, Lei 11.494/2007: “Até 5% dos recursos recebidos à conta dos Fundos, inclusive relativos à complementação da União recebidos nos termos do §1º do art. 6º desta Lei, \n"
    "poderão ser utilizados no 1º trimestre do exercício imediatamente subseqüente, mediante abertura de crédito adicional.”\n"
    "3 Caput do artigo 212 da CF/1988.\n"
    "4 Os valores referentes à parcela dos Restos a Pagar inscritos sem disponibilidade financeira vinculada à educação deverão ser informados somente no RREO do último bimestre do exercício.\n"
    "5 Limites mínimos anuais a serem cumpridos no encerramento do exercício, no âmbito de atuação prioritária, conforme LDB, art. 11, V.\n"
    "6 Nos cinco primeiros bimestres do exercício o acompanhamento poderá ser feito com base na despesa empenhada ou na despesa liquidada. No último bimestre do exercício,\n"
    "o valor deverá corresponder ao total da despesa empenhada.");
const QString kNotaF4 = QString::fromUtf8(
    "1 SE RESULTADO LÍQUIDO DA TRANSFERÊNCIA (7) > 0 = ACRÉSCIMO RESULTANTE DAS TRANSFERÊNCIAS DO FUNDEB, SE RESULTADO LÍQUIDO DA TRANSFERÊNCIA (7) < 0 = DECRÉSCIMO RESULTANTE DAS TRANSFERÊNCIAS DO FUNDEB.\n"
    "2 Limites mínimos anuais a serem cumpridos no encerramento do exercício.\n"
    "3 Art. 25, § 3º, Lei 14.113/2020: “Até 10% (dez por cento) dos recursos recebidos à conta dos Fundos, inclusive relativos à complementação da União, nos termos do § 2º do art. 16 desta Lei, poderão ser utilizados   no primeiro quadrimestre do exercício imediatamente subsequente, mediante.\n"
    "4 Os valores referentes à parcela dos Restos a Pagar inscritos sem disponibilidade financeira vinculada à educação deverão ser informados somente no RREO do último bimestre do exercício.\n"
    "5 Nos cinco primeiros bimestres do exercício o acompanhamento será feito com base na despesa liquidada. No último bimestre do exercício, o valor deverá corresponder ao total da despesa empenhada.\n"
    "6 As linhas representam áreas de atuação e não correspondem exatamente às subfunções da Função Educação. As despesas classificadas nas demais subfunções típicas e nas subfunções atípicas deverão ser rateadas para essas áreas de atuação.\n"
    "7 Valor inscrito em RPNP sem disponibilidade de caixa, que não deve ser considerado na apuração dos indicadores e limites\n"
    "8 Controle da execução de restos a pagar considerados no cumprimento do limite mínimo dos exercícios anteriores.");
const QString kNotaF5 = QString::fromUtf8(
    "1- Operações de Créditos descritas na CF, art.167 inciso III.");
const QString kNotaF6 = QString::fromUtf8(
    "1 Projeção atuarial elaborada em <DATA DA AVALIAÇÃO> e oficialmente enviada para o Ministério da Previdência Social – MPS.");
const QString kNotaF7 = QString::fromUtf8(
    "1 Essa linha apresentará valor somente no Relatório Resumido da Execução Orçamentária do último bimestre do exercício. \n"
    "2 O valor apresentado na intercessão com a coluna \"i\" ou com a coluna \"h\" deverá ser o mesmo apresentado no \"total j\". \n"
    "3 O valor apresentado na intercessão com a coluna \"i\" ou com a coluna \"h\" deverá ser o mesmo apresentado no \"total k\". \n"
    "4 Limite anual mínimo a ser cumprido no encerramento do exercício. Deverá ser informado o limite estabelecido na Lei Orgânica do Município quando o percentual nela estabelecido for superior ao fixado na LC nº 141/2012. \n"
    "5 Durante o exercício esse valor servirá para o monitoramento previsto no art. 23 da LC 141/2012.\n"
    "6 Nos cinco primeiros bimestres do exercício o acompanhamento será feito com base na despesa liquidada. No último bimestre do exercício, o valor deverá corresponder ao total da despesa empenhada. \n"
    "7 Essa coluna poderá ser apresentada somente no último bimestre. ");
const QString kNotaF8 = QString::fromUtf8(
    "¹ Nos cinco primeiros bimestres do exercício, o acompanhamento será feito com base na despesa liquidada. No último bimestre do exercício, o valor deverá corresponder ao total da despesa empenhada. \n"
    "² Até o exercício de 2018, o controle da execução dos restos a pagar considerava apenas os valores dos restos a pagar não processados (regra antiga). A partir do exercício de 2019, o controle da execução dos restos a pagar considera os restos a pagar processados e não processados (regra nova). \n"
    "³ Essas despesas são consideradas executadas pelo ente transferidor. ");
const QString kNotaF9 = QString::fromUtf8(
    "1. Nos demonstrativos elaborados no primeiro e no segundo quadrimestre de cada exercício, os valores de restos a pagar não processados inscritos em 31 de dezembro do exercicio anterior  continuarão a ser informados nesse campo. Esses valores não sofrem alteração pelo seu processamento, e somente no caso de cancelamento podem ser excluídos. \n");
const QString kNotaF10 = QString::fromUtf8(
    "¹ Inclui garantias concedidas por meio de Fundos.");
const QString kNotaF11 = QString::fromUtf8(
    "¹ Essa coluna poderá apresentar valor negativo, indicando, nesse caso, insuficiência de caixa após o registro das obrigações financeiras");
// clang-format on

QString linhaSistemaFiscal(FormaFiscal forma, const QString& versao, const QDateTime& agora)
{
    const QString texto =
        (forma == FormaFiscal::RREO ? QStringLiteral("Sistema: TAVRIN(V") : QStringLiteral("Sistema: TAVRIN(v")) +
        versao + QStringLiteral("), Unidade Responsável: Secretaria de Finanças, Data de emissão: ") +
        dataCurta(agora.date()) + QStringLiteral(" e hora de emissão: ") + horaCurta(agora.time());
    return forma == FormaFiscal::RREO ? texto + u'.' : texto;
}

QString periodoFiscal(const QString& bmInicio, const QString& bmFim, const QString& rotulo)
{
    // Each label takes the characters the field has: an empty one prints "/".
    const auto mesAno = [](const QString& t) { return t.left(2) + u'/' + t.mid(2, 4); };
    return rotulo + u' ' + mesAno(bmInicio) + QStringLiteral(" - ") + mesAno(bmFim);
}

QString periodoFiscalSalvo(db::Database& banco, const QString& competencia, const QString& rotulo)
{
    // The period the user saved in the general data (the change of
    // competência writes it too); without that row, or with its period never
    // written (a year made from the installation's model, before its first
    // change of competência), the competência's: the month before it (00 in
    // January, the opening entries) and the competência itself.
    db::Query q(banco);
    q.setSql(QStringLiteral("select first 1 BM_INICIO, BM_FIM from TBINFOR_REORGF"));
    q.open();
    if (!q.eof()) {
        const QString inicio = q.field(QStringLiteral("BM_INICIO")).asString().trimmed();
        const QString fim = q.field(QStringLiteral("BM_FIM")).asString().trimmed();
        if (!inicio.isEmpty() && !fim.isEmpty())
            return periodoFiscal(inicio, fim, rotulo);
    }
    const auto c = Competencia::deMMAAAA(competencia);
    if (!c)
        return {};
    const PeriodosFiscais p = c->periodosFiscais();
    return periodoFiscal(p.BM_INICIO, p.BM_FIM, rotulo);
}

QString textoNotaFiscal(const QString& inicio, const std::optional<QString>& nota, NotaEncontrada modo)
{
    if (!nota)
        return inicio;
    QString texto = *nota;
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return modo == NotaEncontrada::Substitui ? texto : inicio + u'\n' + texto;
}

MolduraFiscal::MolduraFiscal(FramedReport& r, db::Database& banco, DescricaoMoldura d)
    : relatorio_(r), banco_(banco), descricao_(std::move(d))
{
    PageFrame& f = r.frame;
    Band& h = r.pageHeader;
    const double w = r.page.contentWidth();
    const double tx = 23;
    // State, entity, the report line, the title, the budget line, the legal
    // reference with the period at its right.
    f.estado->rect = QRectF(tx, 0, w - tx - 40, 4.5);
    f.entidade->rect = QRectF(tx, 4.5, w - tx - 40, 4.5);
    f.entidade->font = sans(10, true);
    f.estado->font = sans(10, true);
    double y = 9;
    if (!descricao_.linhaRelatorio.isEmpty()) {
        linhaRelatorio = &h.text(tx, y, w - tx, 4.5, descricao_.linhaRelatorio, sans(10, true))
                              .named(QStringLiteral("QRLabelRelatorio"));
        y += 4.5;
    }
    f.titulo->rect = QRectF(tx, y, w - tx, 4.5);
    f.titulo->name = QStringLiteral("Qrl_titulo");
    y += 4.5;
    if (!descricao_.linhaOrcamento.isEmpty()) {
        linhaOrcamento = &h.text(tx, y, w - tx - 60, 4.5, descricao_.linhaOrcamento, sans(10, true))
                              .named(QStringLiteral("QRLabelOrcamento"));
    }
    periodo = &h.text(w - 60, y, 60, 4.5, {}, sans(7, true), Qt::AlignRight).named(QStringLiteral("QRLabelBi"));
    y += 4.5;
    if (!descricao_.referenciaLegal.isEmpty()) {
        referenciaLegal =
            &h.text(tx, y, w - tx, 3.5, descricao_.referenciaLegal, sans(7)).named(QStringLiteral("QRLabelReferencia"));
        y += 3.5;
    }
    y = std::max(y + 1, 20.0);
    // The frame's rule under the header moves below the fixed lines.
    for (Element& e : h.elements())
        if (e.kind == Element::Kind::Line)
            e.rect = QRectF(QPointF(0, y), QPointF(w, y));
    h.height = y + 1;
    baseCabecalho_ = y + 1;
    f.pagina->text = descricao_.cabecalho == FormaFiscal::RREO
                         ? QStringLiteral("Página : %1/%2")
                         : QStringLiteral("Página : %1") + descricao_.sufixoPagina;
    r.onStart([this] { aoIniciar(); });
}

QString MolduraFiscal::exercicio() const
{
    return relatorio_.frame.dados.competenciaAtual.mid(2, 4);
}

double MolduraFiscal::colocarLinhaSistema(Band& b, double y)
{
    const double w = relatorio_.page.contentWidth();
    double x = 0;
    if (descricao_.fechamento == FormaFiscal::RREO) {
        fonte = &b.text(0, y, 12, 3.5, QStringLiteral("FONTE:"), sans(7, true)).named(QStringLiteral("QRLabelFonte"));
        x = 12;
    }
    linhaSistema = &b.text(x, y, w - x, 3.5, {}, sans(6))
                        .named(descricao_.fechamento == FormaFiscal::RREO ? QStringLiteral("LBFonte")
                                                                          : QStringLiteral("lbFonteRGF"));
    return y + 4;
}

double MolduraFiscal::colocarNota(Band& b, double y)
{
    const double w = relatorio_.page.contentWidth();
    notaRotulo = &b.text(0, y, 12, 3.5, QStringLiteral("NOTA:"), sans(7, true)).named(QStringLiteral("QRLabelNota"));
    nota = &b.text(12, y, w - 12, 3.5, descricao_.notaInicial, sans(7)).named(QStringLiteral("lbNota")).wrapped();
    return y + 4;
}

void MolduraFiscal::aoIniciar()
{
    // The frame has read the working context already (its own start hook runs first).
    const FrameData& d = relatorio_.frame.dados;
    periodo->text = periodoFiscalSalvo(banco_, d.competenciaAtual, descricao_.rotuloPeriodo);
    if (linhaSistema)
        linhaSistema->text = linhaSistemaFiscal(descricao_.fechamento, d.versaoSistema, relatorio_.frame.relogio());
    if (nota) {
        std::optional<QString> achada;
        const auto c = Competencia::deMMAAAA(d.competenciaAtual);
        if (!descricao_.tipoNota.isEmpty() && c)
            achada =
                NotaExplicativaDoMes(banco_, descricao_.tipoNota, descricao_.referenciaNota, ctx().UnidadeGestora, *c);
        nota->text = textoNotaFiscal(descricao_.notaInicial, achada, descricao_.nota);
    }
}

LayoutFiscal::LayoutFiscal(db::Database& banco, const QString& titulo, const DescricaoMoldura& descricao,
                           const report::PageSetup& pagina)
    : FramedReport(report::HeaderVariant::TitleOnly, pagina, report::FooterVariant::Fiscal),
      moldura(*this, banco, descricao)
{
    frame.dados.tituloRelatorio = titulo;
    summary.name = QStringLiteral("SummaryBand1");
}

DescricaoMoldura molduraRGF(const QString& referenciaLegal, const QString& referenciaNota, const QString& inicio)
{
    DescricaoMoldura d;
    d.cabecalho = d.fechamento = FormaFiscal::RGF;
    d.linhaRelatorio = kLinhaRGF;
    d.linhaOrcamento = kOrcamentosFiscalMinuscula;
    d.referenciaLegal = referenciaLegal;
    d.tipoNota = QStringLiteral("RGF");
    d.referenciaNota = referenciaNota;
    d.notaInicial = inicio;
    d.nota = NotaEncontrada::Acrescenta;
    return d;
}

DescricaoMoldura molduraRREO(const QString& referenciaLegal, const QString& referenciaNota, const QString& inicio,
                             NotaEncontrada modo)
{
    DescricaoMoldura d;
    d.linhaRelatorio = kLinhaRREO;
    d.linhaOrcamento = kOrcamentosFiscal;
    d.referenciaLegal = referenciaLegal;
    d.tipoNota = QStringLiteral("RREO");
    d.referenciaNota = referenciaNota;
    d.notaInicial = inicio;
    d.nota = modo;
    return d;
}

} // namespace tavrin
