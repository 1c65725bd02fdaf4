#include "reports/execucao/TQrEmi_GrupoFolhaEmpenho.h"

#include "db/Query.h"
#include "report/Report.h"

#include <QHash>

namespace tavrin {

using namespace report;

namespace {

// %1 the managing unit's groups, %2 the commitment scope.
const QString kSqlLiquidacoes = QStringLiteral(R"(
select l.GRUPOFOLHA, l.EMPENHO, l.PARCELA, l.VALOR, e.NDESP, e.ORGAO, e.DATA
  from TBLIQUIDACAO l
  join TBEMPENHO e on e.NEMP = l.EMPENHO
 where l.MMAA = :competencia and l.GRUPOFOLHA in (select CODIGO from TBGRUPOFOLHA %1) %2
 order by l.GRUPOFOLHA, l.EMPENHO, l.PARCELA)");
// The reversals of the competência by installment.
const QString kSqlEstornosMes = QStringLiteral(R"(
select EMPENHO, PARCELA, sum(VALOR) from TBESTORNOLIQ where MMAA = :competencia group by EMPENHO, PARCELA)");
// The reversals of the competência of liquidations of earlier competências, by group.
const QString kSqlEstornosAnteriores = QStringLiteral(R"(
select l.GRUPOFOLHA, sum(x.VALOR)
  from TBESTORNOLIQ x join TBLIQUIDACAO l on l.CODIGO = x.LIQUIDACAO
 where x.MMAA = :competencia and l.MMAA < :competencia and l.GRUPOFOLHA is not null
 group by l.GRUPOFOLHA)");
// The description of a code: the managing unit's own first.
const QString kSqlGrupos = QStringLiteral(R"(
select CODIGO, DESCRICAO from TBGRUPOFOLHA
 order by CODIGO, case when UND_GESTORA = :ug then 0 else 1 end, UND_GESTORA)");

} // namespace

ConsultaRelatorio sqlConsultaGrupoFolha(const SelecaoGrupoFolha& s)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia}};
    QString grupos;
    if (s.escopo != EscopoImpressao::Incorporacoes) {
        grupos = QStringLiteral("where UND_GESTORA = :ug");
        p.push_back({QStringLiteral("ug"), s.unidadeGestora});
    }
    const QString empenho = condicaoEscopo(
        s.escopo, s.grupoTrabalho, ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p);
    return {kSqlLiquidacoes.arg(grupos, empenho), p};
}

std::shared_ptr<MemoryRowSource> consultaGrupoFolha(db::Database& banco, const SelecaoGrupoFolha& s)
{
    const db::Params pc{{QStringLiteral("competencia"), s.competencia}};
    QHash<QString, Currency> estornoMes, estornoAnterior;
    QHash<QString, QString> descricao;
    {
        db::Query q(banco);
        q.setSql(kSqlEstornosMes);
        q.bind(pc);
        q.open();
        for (; !q.eof(); q.next())
            estornoMes.insert(q.field(0).asString() + QLatin1Char('|') + q.field(1).asString(),
                              q.field(2).asCurrency());
        q.setSql(kSqlEstornosAnteriores);
        q.bind(pc);
        q.open();
        for (; !q.eof(); q.next())
            estornoAnterior.insert(q.field(0).asString().trimmed(), q.field(1).asCurrency());
        q.setSql(kSqlGrupos);
        q.bind(QStringLiteral("ug"), s.unidadeGestora);
        q.open();
        for (; !q.eof(); q.next())
            if (!descricao.contains(q.field(0).asString().trimmed()))
                descricao.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    }
    auto linhas = std::make_shared<MemoryRowSource>(
        QStringList{"CODIGO", "DESCRICAO", "NEMP", "PARCELA", "VALOR", "NDESP", "ORGAO", "DATA", "ESTORNO_ANTERIOR"});
    const ConsultaRelatorio c = sqlConsultaGrupoFolha(s);
    db::Query q(banco);
    q.setSql(c.sql);
    q.bind(c.params);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString().trimmed();
        const Currency liquido = q.field(3).asCurrency() -
                                 estornoMes.value(q.field(1).asString() + QLatin1Char('|') + q.field(2).asString());
        linhas->addRow({codigo, descricao.value(codigo), q.field(1), q.field(2), liquido, q.field(4), q.field(5),
                        q.field(6), estornoAnterior.value(codigo)});
    }
    return linhas;
}

TQrEmi_GrupoFolhaEmpenho::TQrEmi_GrupoFolhaEmpenho(bool detalhado) : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrEmi_GrupoFolhaEmpenho");
    const Font f = sans(7);
    const Font b = sans(7, true);
    {
        Band& h = columnHeader;
        h.name = QStringLiteral("ColumnHeaderBand1");
        h.height = 6;
        h.text(0, 1, 40, 4, QStringLiteral("Número do Empenho / Parcela"), b);
        h.text(45, 1, 35, 4, QStringLiteral("Unidade Orçamentária"), b);
        h.text(85, 1, 35, 4, QStringLiteral("Natureza da Despesa"), b);
        h.text(125, 1, 20, 4, QStringLiteral("Data"), b);
        h.text(150, 1, 40, 4, QStringLiteral("Valor Liquidado R$"), b, Qt::AlignRight);
        h.line(0, 5.5, page.contentWidth(), 5.5);
    }
    const auto rotuloGrupo = [this] {
        return QStringLiteral("Grupo: ") + row().text(QStringLiteral("CODIGO")) + QStringLiteral(" - ") +
               row().text(QStringLiteral("DESCRICAO"));
    };
    Group& g = addGroup(QStringLiteral("CODIGO"));
    g.header.name = QStringLiteral("QRGroup1");
    g.header.height = detalhado ? 6 : 0;
    g.header.expression(0, 1, 190, 4, rotuloGrupo, b);
    g.header.beforePrint = [this](Band&) { grupo_ = {}; };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = detalhado ? 4.5 : 0;
    d.expression(
        0, 0, 40, 4,
        [this] {
            return row().text(QStringLiteral("NEMP")) + QStringLiteral("-") + row().text(QStringLiteral("PARCELA"));
        },
        f);
    d.field(45, 0, 35, 4, QStringLiteral("ORGAO"), {}, f);
    d.field(85, 0, 35, 4, QStringLiteral("NDESP"), {}, f);
    d.field(125, 0, 20, 4, QStringLiteral("DATA"), {}, f);
    d.field(150, 0, 40, 4, QStringLiteral("VALOR"), report::kMascaraMoeda, f, Qt::AlignRight);
    d.beforePrint = [this](Band&) {
        grupo_ += row().currency(QStringLiteral("VALOR"));
        liquidado_ += row().currency(QStringLiteral("VALOR"));
    };

    Band& r = g.footer;
    r.name = QStringLiteral("QRBand1");
    double y = 1;
    if (!detalhado) {
        r.expression(0, y, 190, 4, rotuloGrupo, b).named(QStringLiteral("lbGrupoSumarizado"));
        y += 5;
    }
    const char* rotulos[] = {"Valor Liquidado no Grupo R$", "Valor do Estorno de Líquidação R$",
                             "Total do Grupo para Conferência R$"};
    std::array<Element*, 3> valores{};
    for (int i = 0; i < 3; ++i) {
        r.text(80, y + i * 4.5, 68, 4, QString::fromUtf8(rotulos[i]), b, Qt::AlignRight);
        valores[size_t(i)] = &r.text(150, y + i * 4.5, 40, 4, {}, b, Qt::AlignRight);
    }
    r.height = y + 3 * 4.5 + 1;
    r.beforePrint = [this, valores](Band&) {
        const Currency anterior = row().currency(QStringLiteral("ESTORNO_ANTERIOR"));
        estorno_ += anterior;
        valores[0]->text = grupo_.format(report::kMascaraMoeda);
        valores[1]->text = anterior.format(report::kMascaraMoeda);
        valores[2]->text = (grupo_ - anterior).format(report::kMascaraMoeda);
    };

    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    const char* totais[] = {"Valor Liquidado R$", "Valor do Estorno de Líquidação R$",
                            "Total para Conferência da Folha R$"};
    std::array<Element*, 3> t{};
    s.line(80, 0.5, page.contentWidth(), 0.5);
    for (int i = 0; i < 3; ++i) {
        s.text(80, 1.5 + i * 4.5, 68, 4, QString::fromUtf8(totais[i]), b, Qt::AlignRight);
        t[size_t(i)] = &s.text(150, 1.5 + i * 4.5, 40, 4, {}, b, Qt::AlignRight);
    }
    s.height = 16;
    s.beforePrint = [this, t](Band&) {
        t[0]->text = liquidado_.format(report::kMascaraMoeda);
        t[1]->text = estorno_.format(report::kMascaraMoeda);
        t[2]->text = (liquidado_ - estorno_).format(report::kMascaraMoeda);
        liquidadoImpresso_ = liquidado_;
        estornoImpresso_ = estorno_;
    };
}

void TQrEmi_GrupoFolhaEmpenho::reportStart()
{
    grupo_ = liquidado_ = estorno_ = {};
}

} // namespace tavrin
