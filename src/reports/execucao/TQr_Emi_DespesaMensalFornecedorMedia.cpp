#include "reports/execucao/TQr_Emi_DespesaMensalFornecedorMedia.h"

#include "core/Funcoes.h"
#include "core/Meses.h"
#include "execution/ExtratoFornecedor.h"
#include "report/DbRowSources.h"
#include "report/Report.h"

#include <QHash>

namespace tavrin {

using namespace report;

namespace {

// The suppliers with a commitment up to the competência and their net
// budget payments of the whole year (no competência limit), above the
// threshold. %1 the scope on e, %2 on the payment rows, %3 the order.
const QString kSqlFornecedores = QStringLiteral(R"(
select f.CPFCNPJ FORNECEDOR, f.NOME, f.TIPOCREDOR, p.PAGO PAGO_ANO
  from (select distinct e.FORNECEDOR from TBEMPENHO e where e.MMAA <= :competencia %1) e
  join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
  join (select c.FORNECEDOR, sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end) PAGO
          from TBCAIXA c where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2) %2
         group by c.FORNECEDOR) p on p.FORNECEDOR = e.FORNECEDOR
 where p.PAGO > :limite
 order by %3)");

// Month by month from January to the competência: the commitments of the
// month less the month's annulments of the supplier's commitments up to
// that month; the same for liquidations; the payments of the month by the
// payment row's supplier, net of reversals.
const QString kSqlMeses = QStringLiteral(R"(
select FORNECEDOR, MMAA, sum(E) E, sum(L) L, sum(P) P from (
  select e.FORNECEDOR, e.MMAA, cast(e.VALOR as numeric(18, 2)) E, cast(0 as numeric(18, 2)) L,
         cast(0 as numeric(18, 2)) P
    from TBEMPENHO e where e.MMAA between :janeiro and :competencia %1
  union all select e.FORNECEDOR, a.MMAA, -a.VALOR, 0, 0 from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
   where a.MMAA between :janeiro and :competencia and e.MMAA <= a.MMAA %1
  union all select e.FORNECEDOR, l.MMAA, 0, l.VALOR, 0 from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
   where l.MMAA between :janeiro and :competencia and e.MMAA <= l.MMAA %1
  union all select e.FORNECEDOR, l.MMAA, 0, -l.VALOR, 0 from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO
   where l.MMAA between :janeiro and :competencia and e.MMAA <= l.MMAA %1
  union all select c.FORNECEDOR, c.MMAA, 0, 0, case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end
    from TBCAIXA c where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)
     and c.MMAA between :janeiro and :competencia %2) m
 group by FORNECEDOR, MMAA)");

struct Escopo {
    QString empenho, conta;
};

Escopo escopoDe(const SelecaoDespesaMensalFornecedor& s, db::Params& p)
{
    if (!s.grupoRestrito)
        return {};
    return {condicaoEscopo(EscopoImpressao::GrupoTrabalho, *s.grupoRestrito,
                           ColunasEscopo::deEmpenho(QStringLiteral("e.NEMP"), QStringLiteral("e.ORGAO")), p),
            condicaoEscopo(EscopoImpressao::GrupoTrabalho, *s.grupoRestrito,
                           ColunasEscopo::deConta(QStringLiteral("c.CODCONTA")), p)};
}

} // namespace

QString tituloDespesaMensalFornecedor(const Currency& limite)
{
    return QStringLiteral("DESPESA MENSAL POR FORNECEDOR (MÉDIA) - COM DESPESAS PAGAS ACIMA DE R$") +
           limite.format(report::kMascaraMoeda);
}

ConsultaRelatorio sqlConsultaDespesaMensalFornecedor(const SelecaoDespesaMensalFornecedor& s)
{
    // The threshold is bound as an amount: cents and all.
    db::Params p{{QStringLiteral("competencia"), s.competencia}, {QStringLiteral("limite"), s.limite}};
    const Escopo e = escopoDe(s, p);
    const QString ordem = s.porValor ? QStringLiteral("p.PAGO desc, f.NOME") : QStringLiteral("f.NOME");
    return {kSqlFornecedores.arg(e.empenho, e.conta, ordem), p};
}

ConsultaRelatorio sqlMesesDespesaMensalFornecedor(const SelecaoDespesaMensalFornecedor& s)
{
    db::Params p{{QStringLiteral("competencia"), s.competencia},
                 {QStringLiteral("janeiro"), QStringLiteral("01") + s.competencia.mid(2, 4)}};
    const Escopo e = escopoDe(s, p);
    return {kSqlMeses.arg(e.empenho, e.conta), p};
}

std::shared_ptr<MemoryRowSource> consultaDespesaMensalFornecedor(db::Database& banco,
                                                                 const SelecaoDespesaMensalFornecedor& s)
{
    const ConsultaRelatorio c = sqlConsultaDespesaMensalFornecedor(s);
    const auto fornecedores = queryRows(banco, c.sql, c.params);
    const int n = s.competencia.left(2).toInt();
    const ConsultaRelatorio m = sqlMesesDespesaMensalFornecedor(s);
    const auto meses = queryRows(banco, m.sql, m.params);
    // Supplier → month (1..12) → committed, liquidated, paid.
    QHash<QString, std::array<std::array<Currency, 3>, 13>> celulas;
    for (int i = 0; i < meses->rowCount(); ++i) {
        const int mes = meses->value(i, 1).asString().left(2).toInt();
        if (mes < 1 || mes > 12)
            continue;
        auto& c = celulas[meses->value(i, 0).asString().trimmed()][mes];
        for (int k = 0; k < 3; ++k)
            c[k] += meses->value(i, 2 + k).asCurrency();
    }
    QStringList colunas{QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"), QStringLiteral("TIPOCREDOR"),
                        QStringLiteral("PAGO_ANO")};
    for (const char* l : {"E", "L", "P"})
        for (int m = 1; m <= 12; ++m)
            colunas << QString::fromLatin1(l) + CompletarZeros(m, 2);
    colunas << QStringLiteral("TE") << QStringLiteral("TL") << QStringLiteral("TP") << QStringLiteral("ME")
            << QStringLiteral("ML") << QStringLiteral("MP");
    auto linhas = std::make_shared<MemoryRowSource>(colunas);
    for (int i = 0; i < fornecedores->rowCount(); ++i) {
        std::vector<db::Value> r;
        for (int k = 0; k < 4; ++k)
            r.push_back(fornecedores->value(i, k));
        const auto& c = celulas[fornecedores->value(i, 0).asString().trimmed()];
        std::array<Currency, 3> total{};
        for (int k = 0; k < 3; ++k)
            for (int m = 1; m <= 12; ++m) {
                const Currency v = m <= n ? c[m][k] : Currency();
                r.push_back(v);
                total[k] += v;
            }
        for (const Currency& t : total)
            r.push_back(t);
        for (const Currency& t : total)
            r.push_back(n > 0 ? t / n : Currency());
        linhas->addRow(std::move(r));
    }
    return linhas;
}

TQr_Emi_DespesaMensalFornecedorMedia::TQr_Emi_DespesaMensalFornecedorMedia(const QString& competencia)
    : FramedReport(HeaderVariant::Competencia, PageSetup::a4Landscape())
{
    documentName = QStringLiteral("TQr_Emi_DespesaMensalFornecedorMedia");
    montarDetalhe();
    montarResumo();
    media_->text = QStringLiteral("Média (Total/") + competencia.left(2) + QLatin1Char(')');
}

void TQr_Emi_DespesaMensalFornecedorMedia::reportStart()
{
    geral_ = {};
}

void TQr_Emi_DespesaMensalFornecedorMedia::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("QRBand1");
    d.height = 24;
    const Font b = sans(6.5, true);
    const Font f = sans(6);
    d.text(Col::rotulo, 1, 17, 4, QStringLiteral("Fornecedor:"), b);
    Element* documento = &d.text(Col::meses, 1, 30, 4, {}, b).named(QStringLiteral("LB_CPFCNPJ"));
    d.text(Col::meses + 30, 1, 3, 4, QStringLiteral("-"), b);
    d.field(Col::meses + 33, 1, 180, 4, QStringLiteral("NOME"), {}, b);
    const double y = 6.5;
    d.text(Col::rotulo, y, 17, 4, QStringLiteral("DESPESA"), b);
    for (int m = 0; m < 12; ++m)
        d.text(Col::meses + m * Col::largura, y, Col::largura, 4, nomeDoMes(m + 1), b, Qt::AlignRight);
    d.text(Col::total, y, 23, 4, QStringLiteral("Total"), b, Qt::AlignRight);
    media_ = &d.text(Col::media, y, 25, 4, QStringLiteral("Média (Total/12)"), b, Qt::AlignRight)
                  .named(QStringLiteral("LB_MEDIA"));
    d.line(0, y + 4.3, page.contentWidth(), y + 4.3);
    const char* rotulos[] = {"Empenhada", "Liquidada", "Paga"};
    const char* letras[] = {"E", "L", "P"};
    for (int k = 0; k < 3; ++k) {
        const double yy = y + 5 + k * 4.2;
        const QString l = QString::fromLatin1(letras[k]);
        d.text(Col::rotulo, yy, 17, 4, QString::fromLatin1(rotulos[k]), f);
        for (int m = 1; m <= 12; ++m)
            d.field(Col::meses + (m - 1) * Col::largura, yy, Col::largura, 4, l + CompletarZeros(m, 2),
                    report::kMascaraMoeda, f, Qt::AlignRight);
        d.field(Col::total, yy, 23, 4, QStringLiteral("T") + l, report::kMascaraMoeda, f, Qt::AlignRight);
        d.field(Col::media, yy, 25, 4, QStringLiteral("M") + l, report::kMascaraMoeda, f, Qt::AlignRight);
    }
    d.beforePrint = [this, documento](Band&) {
        const Row& r = row();
        // "2" a legal entity; any other type the CPF of the last eleven characters.
        const bool juridica = r.text(QStringLiteral("TIPOCREDOR")).trimmed() == QLatin1String("2");
        documento->text =
            documentoCredor(r.text(QStringLiteral("FORNECEDOR")), juridica ? QStringLiteral("2") : QStringLiteral("1"));
        geral_[0] += r.currency(QStringLiteral("TE"));
        geral_[1] += r.currency(QStringLiteral("TL"));
        geral_[2] += r.currency(QStringLiteral("TP"));
    };
}

void TQr_Emi_DespesaMensalFornecedorMedia::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("QRBand5");
    s.height = 8;
    const Font b = sans(7, true);
    s.line(0, 0.5, page.contentWidth(), 0.5);
    s.text(Col::rotulo, 2, 15, 4, QStringLiteral("Total"), b);
    const char* rotulos[] = {"Empenhada:", "Liquidada:", "Paga:"};
    const char* nomes[] = {"LB_VLGE_TOTAL", "LB_VLGL_TOTAL", "LB_VLGP_TOTAL"};
    std::array<Element*, 3> v{};
    for (int k = 0; k < 3; ++k) {
        s.text(40 + k * 70, 2, 20, 4, QString::fromLatin1(rotulos[k]), b);
        v[k] = &s.text(60 + k * 70, 2, 35, 4, {}, b, Qt::AlignRight).named(QString::fromLatin1(nomes[k]));
    }
    s.beforePrint = [this, v](Band&) {
        for (int k = 0; k < 3; ++k)
            v[k]->text = geral_[k].format(report::kMascaraMoeda);
        impresso_ = geral_;
    };
}

} // namespace tavrin
