// Anexos I and II over the small generated year (06/2021 and 12/2021):
// the function table line by line against the statements written out here
// one amount at a time, the two annexes against each other, and their
// totals against independent sums; the prints of Anexos I, II and III
// against the same sums.
#include "ApoioAnexosTeste.h"
#include "ConferenciaAno.h"
#include "GeradorAno.h"
#include "core/Competencia.h"
#include "core/Contexto.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/AnexoI_BalancoOrcamentario.h"
#include "fiscal/anexos/TQr_Rel_BalOrc_AnexoI.h"
#include "fiscal/anexos/TQr_Rel_Funcao_Subfuncao_Anexo2.h"
#include "fiscal/anexos/TQr_Rel_Rec_Corrente_Liquida_AnexoIII.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

// The fifteen sums of a line, one statement each, with the scope of the
// line (modality, and the função and subfunção when given).
struct EscopoLinha {
    bool intra = false;
    QString funcao, subfuncao;
};

std::array<Currency, 8> colunasPorExtenso(const EscopoLinha& e, const QString& c, bool ultimo)
{
    const QString x = e.intra ? QStringLiteral(" and substring(ndesp from 3 for 2) = '91' ")
                              : QStringLiteral(" and substring(ndesp from 3 for 2) <> '91' ");
    QString k;
    if (!e.funcao.isEmpty())
        k += QStringLiteral(" and funcao = :f ");
    if (!e.subfuncao.isEmpty())
        k += QStringLiteral(" and subfuncao = :s ");
    const QString b = QStringLiteral(" and mmaa in (:b1, :c) ");
    const QString emp = QStringLiteral("(select nemp from tbEmpenho where mmaa <= :c ") + k + x + QStringLiteral(")");
    const QString s[15] = {
        QStringLiteral("select sum(vl_leiAtual) from tbLOADespesas where anoLoa = :y ") + k + x,
        QStringLiteral("select sum(valor) from tbDecreto where tipo in ('S', 'E', 'X') and mmaa <= :c ") + k + x,
        QStringLiteral("select sum(valor) from tbRemanejamento where tipo = 'S' and mmaa <= :c ") + k + x,
        QStringLiteral("select sum(valor) from tbDecreto where tipo = 'A' and mmaa <= :c ") + k + x,
        QStringLiteral("select sum(valor) from tbRemanejamento where tipo = 'A' and mmaa <= :c ") + k + x,
        QStringLiteral("select sum(valor) from tbEmpenho where mmaa is not null ") + k + b + x,
        QStringLiteral("select sum(valor) from tbEstornoEmp where empenho in ") + emp + b,
        QStringLiteral("select sum(valor) from tbEmpenho where mmaa <= :c ") + k + x,
        QStringLiteral("select sum(valor) from tbEstornoEmp where mmaa <= :c and empenho in ") + emp,
        QStringLiteral("select sum(valor) from tbLiquidacao where empenho in ") + emp + b,
        QStringLiteral("select sum(valor) from tbEstornoLiq where empenho in ") + emp + b,
        QStringLiteral("select sum(valor) from tbLiquidacao where mmaa <= :c and empenho in ") + emp,
        QStringLiteral("select sum(valor) from tbEstornoLiq where mmaa <= :c and empenho in ") + emp,
        QStringLiteral("select sum(vl_emp) from tbCaixa where rd = 2 and oe = 1 and tpLancamento = 1 and mmaa <= :c "
                       "and nemp in ") +
            emp,
        QStringLiteral("select sum(vl_emp) from tbCaixa where rd = 2 and oe = 1 and tpLancamento = 2 and mmaa <= :c "
                       "and nemp in ") +
            emp,
    };
    const QString b1 = QStringLiteral("%1%2").arg(c.left(2).toInt() - 1, 2, 10, QLatin1Char('0')).arg(c.mid(2, 4));
    Currency v[15];
    for (int i = 0; i < 15; ++i) {
        db::Params p{{"c", c}};
        if (s[i].contains(u":y"))
            p = {{"y", c.mid(2, 4)}};
        if (s[i].contains(u":b1"))
            p.push_back({"b1", b1});
        if (!e.funcao.isEmpty())
            p.push_back({"f", e.funcao});
        if (!e.subfuncao.isEmpty())
            p.push_back({"s", e.subfuncao});
        v[i] = BancoAno().value(s[i], p).asCurrency();
    }
    std::array<Currency, 8> r{v[0],          v[0] + v[1] + v[2] - v[3] - v[4],
                              v[5] - v[6],   v[7] - v[8],
                              v[9] - v[10],  v[11] - v[12],
                              v[13] - v[14], Currency()};
    if (ultimo && r[6] < r[3] && r[5] < r[3])
        r[7] = r[3] - r[5];
    return r;
}

const QString kSqlReceitaLiquida = QStringLiteral(R"(
select coalesce(sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC > 1)
                         then VALOR
                         when (TPLANCAMENTO = 1 and TIPO_LAN_REC > 1) or (TPLANCAMENTO = 2 and TIPO_LAN_REC = 1)
                         then -VALOR else 0 end), 0)
  from TBCAIXA
 where RD = 1 and OE = 1 and MMAA <= :c
   and CODRECEITA in (select CODIGO from TBRECEITA where VERSAO = :v
                       and (CODIGOSTN starting with '1' or CODIGOSTN starting with '2')))");
const QString kSqlEmpenhadoForaIntra = QStringLiteral(R"(
select (select coalesce(sum(VALOR), 0) from TBEMPENHO where MMAA <= :c and substring(NDESP from 3 for 2) <> '91')
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
         where a.MMAA <= :c and e.MMAA <= :c and substring(e.NDESP from 3 for 2) <> '91')
  from RDB$DATABASE)");

class AnexosIeIIAnoGerado : public AnoGeradoFiscal {};

// A December commitment of a function the budget has no appropriation for
// (function 11, subfunction 334), in place while it lives: no window stores
// one, so the generated year holds none; a year whose appropriation was
// removed under its commitments, or brought in from outside, does.
class EmpenhoSemDotacao {
public:
    static constexpr int kNemp = 2999999;
    EmpenhoSemDotacao()
    {
        // The rest of it as the executive's first commitment.
        BancoAno().execute(
            QStringLiteral(
                "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, "
                "NDESP, FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, "
                "BENS, MMAA, DATACAD, ANOLOA, OPERADOR) select :n, '2021-12-20', FORNECEDOR, ORGAO, '11', "
                "'334', PROGRAMA, ACAO, '3390390000', FONTE, '001', TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, "
                "3456.78, 0, 'N', 'N', '122021', '2021-12-20', ANOLOA, OPERADOR from TBEMPENHO where NEMP = "
                "(select min(NEMP) from TBEMPENHO where ORGAO = '02001')"),
            {{"n", kNemp}});
    }
    ~EmpenhoSemDotacao()
    {
        BancoAno().execute(QStringLiteral("delete from TBEMPENHO where NEMP = :n"), {{"n", kNemp}});
    }
    EmpenhoSemDotacao(const EmpenhoSemDotacao&) = delete;
    EmpenhoSemDotacao& operator=(const EmpenhoSemDotacao&) = delete;
};

} // namespace

TEST_F(AnexosIeIIAnoGerado, FunctionTableEqualsItsStatementsAndAnexoI)
{
    const gerador::ResultadoConferencia conferencia = gerador::conferirAno(BancoAno(), 2021);
    EXPECT_TRUE(conferencia.ok()) << conferencia.falhas.join(u'\n').toStdString();
    const EmpenhoSemDotacao semDotacao;
    for (const QString& competencia : {QStringLiteral("062021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const ContextoAnexo c = contexto(competencia);
        const bool ultimo = competencia.startsWith(u"12");
        const ResultadoAnexoII a2 = montarAnexoII(BancoAno(), c, EdicaoRREO::E2021);
        EXPECT_EQ(a2.consultas, 4);
        bool intra = false;
        Currency funcoes;
        for (const LinhaAnexo& l : a2.linhas.linhas()) {
            const QString f = l.outras.at(QStringLiteral("FUNCAO")).asString();
            const QString s = l.outras.at(QStringLiteral("SUBFUNCAO")).asString();
            if (l.referencia1 == u"III")
                continue;
            if (l.tipo == u"0003" || l.referencia1 == u"II")
                intra = true;
            else if (l.referencia1 == u"I")
                intra = false;
            EscopoLinha e{intra, f == u"--" || f == u"XX" ? QString() : f,
                          s.startsWith(u'-') || s == u"XXX" ? QString() : s};
            const auto esperado = colunasPorExtenso(e, competencia, ultimo);
            for (int k = 0; k < 8; ++k)
                EXPECT_EQ(l.v(k), esperado[std::size_t(k)])
                    << l.tipo.toStdString() << " " << f.toStdString() << "/" << s.toStdString() << " coluna " << k + 1;
            if (l.tipo == u"0001" && l.referencia1.isEmpty() && s == u"---")
                funcoes += l.v(3);
        }
        const LinhaAnexo& i = a2.linhas.achar(QStringLiteral("I"));
        const LinhaAnexo& ii = a2.linhas.achar(QStringLiteral("II"));
        // A commitment of December in a function without appropriation counts in line I only.
        EXPECT_EQ(i.v(3) - funcoes, ultimo ? Currency::fromCents(345678) : Currency());
        EXPECT_EQ(ii.v(3).isZero(), !ultimo);
        EXPECT_FALSE(ii.v(0).isZero());

        GerarAnexoIReceita(BancoAno(), c, EdicaoRREO::E2021);
        const ResultadoAnexoIDespesa a1 = GerarAnexoIDespesa(BancoAno(), c, EdicaoRREO::E2021);
        const LinhaAnexo& iii = a2.linhas.achar(QStringLiteral("III"));
        const LinhaAnexo& x = a1.linhas.achar(QStringLiteral("X"));
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(x.v(k), iii.v(k)) << "coluna " << k + 1;
        EXPECT_EQ(a1.linhas.achar(QStringLiteral("VIII")).v(3),
                  BancoAno().value(kSqlEmpenhadoForaIntra, {{"c", competencia}}).asCurrency());
        EXPECT_TRUE(ultimo || !a1.linhas.achar(QStringLiteral("VIII")).v(3).isZero());
    }
}

TEST_F(AnexosIeIIAnoGerado, RevenueTotalsAndEditionsAgree)
{
    for (const QString& competencia : {QStringLiteral("062021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const ContextoAnexo c = contexto(competencia);
        const ResultadoAnexoIReceita r = montarAnexoIReceita(BancoAno(), c, EdicaoRREO::E2021);
        const LinhaAnexo& i = r.linhas.achar(QStringLiteral("0000000000"));
        EXPECT_EQ(i.v(4), BancoAno()
                              .value(kSqlReceitaLiquida, {{"c", competencia}, {"v", gerador::kVersaoReceitaFiscal}})
                              .asCurrency());
        EXPECT_FALSE(i.v(4).isZero());
        EXPECT_FALSE(i.v(0).isZero());
        for (int k : {0, 1, 2, 4, 6})
            EXPECT_EQ(i.v(k), r.linhas.achar(QStringLiteral("1000000000")).v(k) +
                                  r.linhas.achar(QStringLiteral("2000000000")).v(k))
                << k;
        EXPECT_FALSE(r.linhas.achar(QStringLiteral("TOTALEXANT")).v(4).isZero());

        // The editions from 2019 on differ in captions only.
        const ResultadoAnexoIDespesa d21 = montarAnexoIDespesa(BancoAno(), c, EdicaoRREO::E2021);
        for (EdicaoRREO e : {EdicaoRREO::E2019, EdicaoRREO::E2020}) {
            const ResultadoAnexoIReceita re = montarAnexoIReceita(BancoAno(), c, e);
            const ResultadoAnexoIDespesa de = montarAnexoIDespesa(BancoAno(), c, e);
            ASSERT_EQ(re.linhas.tamanho(), r.linhas.tamanho());
            ASSERT_EQ(de.linhas.tamanho(), d21.linhas.tamanho());
            for (int n = 0; n < r.linhas.tamanho(); ++n)
                EXPECT_EQ(re.linhas.linhas()[std::size_t(n)].valor, r.linhas.linhas()[std::size_t(n)].valor) << n;
            for (int n = 0; n < d21.linhas.tamanho(); ++n)
                EXPECT_EQ(de.linhas.linhas()[std::size_t(n)].valor, d21.linhas.linhas()[std::size_t(n)].valor) << n;
        }
    }
}

// The prints, built and laid out through the annex tables as the emission
// does: the printed totals against sums written out here.
namespace {

// Every commitment up to the competência less its annulments up to it.
const QString kSqlEmpenhado = QStringLiteral(R"(
select (select coalesce(sum(VALOR), 0) from TBEMPENHO where MMAA <= :c)
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
         where a.MMAA <= :c and e.MMAA <= :c)
  from RDB$DATABASE)");

// Runs the annex's builder of the edition, as the emission does.
void construir(const ContextoAnexo& c, int relatorio)
{
    ASSERT_TRUE(construirAnexo(BancoAno(), c, relatorio, EdicaoRREO::E2021));
}
// Lays the layout out over the rows read, as the emission does, and reads its PDF back.
report::Document imprimir(const ContextoAnexo& c, const QString& classe,
                          const std::shared_ptr<report::MemoryRowSource>& linhas, QString* texto)
{
    auto layout = layoutAnexo(BancoAno(), c, EdicaoRREO::E2021, classe, linhas);
    EXPECT_NE(layout, nullptr) << classe.toStdString();
    if (!layout)
        return {};
    const report::Document d = layout->prepare();
    *texto = textoImpresso(d);
    return d;
}
// The amount printed on the line of `legenda` under the column headed `cabecalho`.
std::optional<Currency> naColuna(const report::Document& d, const QString& legenda, const QString& cabecalho)
{
    for (const report::Page& p : d.pages) {
        const report::DrawOp* linha = p.findText(legenda);
        const report::DrawOp* coluna = nullptr;
        for (const report::DrawOp& o : p.ops)
            if (o.kind == report::DrawOp::Kind::Text && o.text == cabecalho)
                coluna = &o;
        if (!linha || !coluna)
            continue;
        for (const report::DrawOp& o : p.ops)
            if (o.amount() && qAbs(o.rect.center().y() - linha->rect.center().y()) < 1 &&
                qAbs(o.rect.center().x() - coluna->rect.center().x()) < 5)
                return o.amount();
    }
    return std::nullopt;
}
// The context of the competência with the current net revenue window that ends in it.
ContextoAnexo contextoComJanela(const QString& competencia)
{
    ctx().CpfOperador = kCpfAnoGerado;
    ctx().CompetenciaAtual = competencia;
    ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f, AN_INICIO = :a"),
                       {{"f", competencia}, {"a", Competencia::deMMAAAA(competencia)->periodosFiscais().AN_INICIO}});
    return contextoAnexoAtual(BancoAno());
}

} // namespace

// Column (b) of Anexo II's TOTAL (III) and column (f) of Anexo I's total
// expense are every commitment less its annulments up to the competência.
TEST_F(AnexosIeIIAnoGerado, TotalsCommittedEqualTheCommitmentsLessAnnulments)
{
    ASSERT_TRUE(gerador::conferirAno(BancoAno(), 2021).ok());
    for (const QString& competencia : {QStringLiteral("062021"), QStringLiteral("122021")}) {
        SCOPED_TRACE(competencia.toStdString());
        const ContextoAnexo c = contextoComJanela(competencia);
        const Currency empenhado = BancoAno().value(kSqlEmpenhado, {{"c", competencia}}).asCurrency();
        ASSERT_FALSE(empenhado.isZero());

        QString t2;
        construir(c, kRelatorioAnexoII);
        const report::Document a2 = imprimir(c, QStringLiteral("TQr_Rel_Funcao_Subfuncao_Anexo2"),
                                             consultaAnexoII(BancoAno(), kCpfAnoGerado), &t2);
        EXPECT_EQ(naColuna(a2, QStringLiteral("TOTAL (III) = (I+II)"), QStringLiteral("(b)")), empenhado);
        EXPECT_TRUE(t2.contains(empenhado.format(QStringLiteral("#,##0.00")))) << t2.toStdString();
        EXPECT_TRUE(t2.contains(QStringLiteral("100,00")));

        QString t1;
        construir(c, kRelatorioAnexoIReceita);
        construir(c, kRelatorioAnexoIDespesa);
        const report::Document a1 = imprimir(c, QStringLiteral("TQr_Rel_BalOrc_Despesa_AnexoI"),
                                             consultaAnexoIDespesa(BancoAno(), kCpfAnoGerado), &t1);
        EXPECT_EQ(naColuna(a1, QStringLiteral("TOTAL DAS DESPESAS (XII) = (X+XI)"), QStringLiteral("(f)")), empenhado);
        EXPECT_TRUE(t1.contains(empenhado.format(QStringLiteral("#,##0.00"))));
    }
}

// Each line's printed twelve-month total is the sum of its twelve printed months.
TEST_F(AnexosIeIIAnoGerado, AnexoIIITotalsAreTheSumOfTheirPrintedMonths)
{
    const ContextoAnexo c = contextoComJanela(QStringLiteral("062021"));
    construir(c, kRelatorioAnexoIII);
    QString texto;
    const report::Document d = imprimir(c, QStringLiteral("TQr_Rel_Rec_Corrente_Liquida_AnexoIII_10Ed"),
                                        consultaAnexoIII(BancoAno(), kCpfAnoGerado), &texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("07/2020")) && texto.contains(QStringLiteral("06/2021")))
        << texto.toStdString();
    int conferidas = 0, naoNulas = 0;
    for (const report::Page& p : d.pages) {
        // The amounts of each printed line, left to right.
        std::map<int, std::vector<const report::DrawOp*>> linhas;
        for (const report::DrawOp& o : p.ops)
            if (o.amount())
                linhas[int(o.rect.center().y() * 10)].push_back(&o);
        for (auto& [y, ops] : linhas) {
            std::sort(ops.begin(), ops.end(),
                      [](const report::DrawOp* a, const report::DrawOp* b) { return a->rect.left() < b->rect.left(); });
            if (ops.size() < 13)
                continue;
            Currency meses;
            for (std::size_t k = 0; k < 12; ++k)
                meses += *ops[k]->amount();
            EXPECT_EQ(meses, *ops[12]->amount()) << "linha em y " << y;
            ++conferidas;
            if (!meses.isZero())
                ++naoNulas;
        }
    }
    QString todas = QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 203 and OPERADOR = :o "
                                   "and TOTAL01 is not null");
    for (int k = 1; k <= 12; ++k)
        todas += QStringLiteral(" and VALOR%1 is not null").arg(k, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(conferidas, BancoAno().value(todas, {{"o", kCpfAnoGerado}}).asInt());
    EXPECT_GT(conferidas, 20);
    EXPECT_GT(naoNulas, 5);
}

} // namespace tavrin::test
