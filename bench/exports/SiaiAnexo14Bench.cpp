// SIAI annex 14 of 2019 and its people file for a bimester of the measured
// year: the generator whole beside the same rows read through the raw
// client, with its reading and its writing apart.
#include "ClienteCru.h"
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/Anexo14EmpenhosPagamentos.h"
#include "exports/siai/MolduraSiai.h"

#include <QElapsedTimer>

namespace tavrin::bench {

namespace {

// A middle bimester of the year, scoped to the managing unit.
ValoresSiai valoresAnexo14(const MedidaExportacao& m)
{
    ValoresSiai v = valoresBenchSiai(m);
    v.bimestre = 3;
    v.competencia = QStringLiteral("062021");
    v.unidadeGestora = QStringLiteral("201001");
    v.escopo.unidade = v.codigoUnidade;
    return v;
}

// The rows the generator reads, each table once.
std::vector<std::string> selectsAnexo14()
{
    const char* bimestre = "(MMAA = '052021' or MMAA = '062021')";
    const char* orgaos = "(select CODIGO from TBORGAO where UND_GESTORA = '201001')";
    const char* contas = "(select CODIGO from TBPCONTAS where GRUPO_CONTA in "
                         "(select GRUPO_CONT from TBORGAO where UND_GESTORA = '201001'))";
    std::vector<std::string> s;
    for (const QString& q : {
             QStringLiteral("select * from TBEMPENHO where %1 and ORGAO in %2 order by NEMP")
                 .arg(QLatin1String(bimestre), QLatin1String(orgaos)),
             QStringLiteral("select * from TBLIQUIDACAO where %1 and ORGAO in %2 order by CODIGO")
                 .arg(QLatin1String(bimestre), QLatin1String(orgaos)),
             QStringLiteral("select * from TBCAIXA where %1 and NEMP is not null and CODCONTA in %2 order by NEMP")
                 .arg(QLatin1String(bimestre), QLatin1String(contas)),
             QStringLiteral("select * from TBESTORNOEMP where %1 and ORGAO in %2")
                 .arg(QLatin1String(bimestre), QLatin1String(orgaos)),
             QStringLiteral("select * from TBESTORNOLIQ where %1 and ORGAO in %2")
                 .arg(QLatin1String(bimestre), QLatin1String(orgaos)),
             QStringLiteral("select * from TBPCONTAS"),
             QStringLiteral("select * from TBLICITACAO"),
             QStringLiteral("select * from TBFORNEC order by CPFCNPJ"),
         })
        s.push_back(q.toStdString());
    return s;
}

const RegistroMedida anexo14{"SIAI A14_ 2019", [](MedidaExportacao& m) {
                                 const ValoresSiai v = valoresAnexo14(m);
                                 const QString arquivo = arquivoAnexoSiai(m.pasta, QStringLiteral("A14_"), v.periodo());
                                 GerarSIAI_Anexo14_EmpenhosPagamentos_2019(m.banco, v, arquivo); // pages read once
                                 QElapsedTimer r;
                                 r.start();
                                 GerarSIAI_Anexo14_EmpenhosPagamentos_2019(m.banco, v, arquivo);
                                 const double msGerador = ms(r);
                                 r.restart();
                                 const MovimentoAnexo14 mov = lerMovimentoAnexo14(m.banco, v);
                                 const double msLeitura = ms(r);
                                 r.restart();
                                 escreverAnexo14(arquivo, v, 2019, mov, {});
                                 const double msEscrita = ms(r);
                                 const double msPiso = piso(m.caminhoBanco, selectsAnexo14());
                                 m.linha(QStringLiteral("A14_ e PES_ (bimestre 03)"), msGerador, msPiso,
                                         QStringLiteral("leitura %1 ms, escrita A14_ %2 ms (%3 empenhos, %4 "
                                                        "liquidações, %5 pagamentos)")
                                             .arg(msLeitura, 0, 'f', 0)
                                             .arg(msEscrita, 0, 'f', 0)
                                             .arg(mov.empenhos.size())
                                             .arg(mov.liquidacoes.size())
                                             .arg(mov.pagamentos.size()));
                             }};

} // namespace

} // namespace tavrin::bench
