// SIAI annexes 15 and 19 on the measured year: the personnel lines of the
// twelve-month window (thirteen selections × twelve months) beside the
// month-grouped sums of the liquidations, reversals and registry through
// the raw client; the whole annex 15 (with the current net revenue builder)
// and annex 19 (with the 802 builder) beside their builders alone.
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/Anexos15e19Siai.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/emissao/DisponibilidadeCaixa.h"

#include <QElapsedTimer>

namespace tavrin::bench {

namespace {

// The personnel statements read the managing unit's organs.
ValoresSiai valoresPessoalBench(const MedidaExportacao& m)
{
    ValoresSiai v = valoresBenchSiai(m);
    v.unidadeGestora = QStringLiteral("201001");
    return v;
}

const RegistroMedida anexo15{
    "SIAI A15_ e A19_ 2020", [](MedidaExportacao& m) {
        const ValoresSiai v = valoresPessoalBench(m);
        const ContextoAnexo c = v.contextoAnexo(m.banco);
        const QString inicio = c.parametros.texto(QStringLiteral("AN_INICIO"));
        const std::array<QString, 12> meses = mesesJanelaRCL(inicio);
        const EscopoDespesaPessoal escopo{v.unidadeGestora, inicio};
        montarLinhasPessoalSiai(m.banco, escopo, meses); // statements prepared and pages read once
        QElapsedTimer r;
        r.start();
        montarLinhasPessoalSiai(m.banco, escopo, meses);
        const double msLinhas = ms(r);
        QStringList lista;
        for (const QString& k : meses)
            lista << QStringLiteral("'%1'").arg(k);
        const QString emMeses = lista.join(u',');
        const auto agrupado = [&](const char* tabela) {
            return QStringLiteral("select l.MMAA, sum(l.VALOR) from %1 l join TBEMPENHO e on e.NEMP = l.EMPENHO "
                                  "where l.MMAA in (%2) and substring(e.NDESP from 2 for 1) = '1' group by l.MMAA")
                .arg(QLatin1String(tabela), emMeses)
                .toStdString();
        };
        const double msPiso =
            piso(m.caminhoBanco, {agrupado("TBLIQUIDACAO"), agrupado("TBESTORNOLIQ"),
                                  QStringLiteral("select MMAA, sum(VALOR_LIQ) from TBDESPESAEXERCANT where MMAA in "
                                                 "(%1) and substring(NDESP from 2 for 1) = '1' group by MMAA")
                                      .arg(emMeses)
                                      .toStdString()});
        m.linha(QStringLiteral("A15_ linhas (13 × 12 meses)"), msLinhas, msPiso);

        const QString a15 = arquivoAnexoSiai(m.pasta, QStringLiteral("A15_"), v.periodo());
        r.restart();
        GerarSIAI_Anexo15_DespesaPessoal_2020(m.banco, v, a15);
        const double msA15 = ms(r);
        r.restart();
        GerarAnexoIII(m.banco, c, EdicaoRREO::E2020, inicio);
        const double msRcl = ms(r);
        m.linha(QStringLiteral("A15_ (com RCL, relatório 203)"), msA15, msLinhas + msRcl,
                QStringLiteral("piso: linhas + construtor da RCL %1 ms").arg(msRcl, 0, 'f', 0));

        const QString a19 = arquivoAnexoSiai(m.pasta, QStringLiteral("A19_"), v.periodo());
        r.restart();
        GerarSIAI_Anexo19_DisponibilidadeCaixa_2020(m.banco, v, a19);
        const double msA19 = ms(r);
        r.restart();
        GerarRGF_AnexoV_DisponibilidadeCaixa_Executivo(m.banco, c);
        const double msConstrutor = ms(r);
        m.linha(QStringLiteral("A19_ (caixa, relatório 802)"), msA19, msConstrutor,
                QStringLiteral("piso: o construtor do relatório 802"));
    }};

} // namespace

} // namespace tavrin::bench
