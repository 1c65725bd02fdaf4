#include "AnexosTeste.h"

#include "PdfTools.h"
#include "report/Render.h"

#include <QDir>
#include <algorithm>

namespace tavrin::test {

void AnexosTeste::SetUp()
{
    ExecucaoTeste::SetUp();
    banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO >= 60"));
    // 10 is the cash account; the other banks have numbers.
    banco().execute(QStringLiteral("update TBPCONTAS set CONTA = '000000000000', CA = '1' where CODIGO = 10"));
    banco().execute(QStringLiteral("update TBPCONTAS set CONTA = '12345-6', CA = 'A' where CODIGO in (11, 30, 40)"));
    // 50 on a credit-nature PCASP account.
    banco().execute(QStringLiteral("update or insert into TBCONTABIL_PCASP (CODIGO, DESCRICAO, FUNCAO, ESCRITURACAO, "
                                   "NATUREZA, ANO_CRIACAO, RPPS) values ('218810101', 'CONSIGNACOES', 'X', 'S', 'C', "
                                   "'2021', 'N') matching (CODIGO)"));
    banco().execute(QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = '218810101' where CODIGO = 50"));
    // 60 transfers (interferential), 61 restos a pagar of the previous year.
    const struct {
        int codigo, extra, transf;
        const char* tipo;
    } contas[] = {{60, 0, 1, "7"}, {61, 4, 0, "6"}};
    for (const auto& c : contas)
        banco().execute(
            QStringLiteral(
                "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA) "
                "values (:codigo, '2222', :descr, 'S', :extra, 'D', 'A', :tipo, :transf, '2021-01-01', 'N', '012021', "
                "0, '52998224725', 0, 1)"),
            {{"codigo", c.codigo},
             {"descr", QStringLiteral("CONTA %1").arg(c.codigo)},
             {"extra", c.extra},
             {"tipo", QString::fromLatin1(c.tipo)},
             {"transf", c.transf}});
}

void AnexosTeste::lancar(Caixa c)
{
    const int mes = c.mmaa.left(2).toInt();
    c.data = QDate(2021, mes == 0 ? 1 : mes, mes == 0 ? 1 : 15);
    caixa(c);
}

QStringList textos(const report::Document& d)
{
    QStringList t;
    for (const report::Page& p : d.pages)
        t << p.texts();
    return t;
}

QStringList linha(const report::Document& d, const QString& legenda)
{
    for (const report::Page& p : d.pages)
        for (const report::DrawOp& op : p.ops)
            if (op.kind == report::DrawOp::Kind::Text && op.text == legenda) {
                std::vector<std::pair<double, QString>> l;
                for (const report::DrawOp& o : p.ops)
                    if (o.kind == report::DrawOp::Kind::Text && !o.text.isEmpty() &&
                        std::abs(o.rect.top() - op.rect.top()) < 0.5 && o.rect.left() > op.rect.left())
                        l.push_back({o.rect.left(), o.text});
                std::sort(l.begin(), l.end());
                QStringList r;
                for (const auto& [x, t] : l)
                    r << t;
                return r;
            }
    return {};
}

QString AnexosTeste::pdf(const report::Document& d, const QString& nome)
{
    const QString caminho = pasta_->path() + nome + QStringLiteral(".pdf");
    EXPECT_TRUE(report::writePdf(d, caminho));
    return pdfText(caminho);
}

} // namespace tavrin::test
