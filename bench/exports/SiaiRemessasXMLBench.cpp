// The six files of "XML (PPA/LOA)" on the measured year (loa.xml, ppa.xml,
// ldo.xml and the three additional-credit files) beside the budget listings
// loa.xml rebuilds ("103", "107", "108", "110") run alone: what the files add
// to the listings the LOA screen builds anyway.
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/RemessasXML_2020.h"
#include "planning/DemonstrativosLOA.h"
#include "planning/TrabalhoLOA.h"

#include <QElapsedTimer>

namespace tavrin::bench {

namespace {

const RegistroMedida remessasXml{
    "SIAI XML (PPA/LOA)", [](MedidaExportacao& m) {
        ValoresSiai v = valoresBenchSiai(m);
        v.ano = 2020; // the remittance files' edition
        const auto escritores = escritoresRemessaSiai(m.banco, v, {});
        auto arquivos = [&] {
            const QStringList falhas = gerarRemessasXML(escritores);
            if (!falhas.isEmpty())
                throw std::runtime_error(falhas.join(QStringLiteral("; ")).toStdString());
        };
        // The budget law of the measured year itself, the one
        // its LOA tables hold; the year's own ANOLOA again after.
        const QString ano = m.banco.value(QStringLiteral("select first 1 ANOLOA from TBLOADESPESAS")).asString();
        const QString anoLoaAntes = m.banco.value(QStringLiteral("select first 1 ANOLOA from TBNOTAS")).asString();
        m.banco.execute(QStringLiteral("update TBNOTAS set ANOLOA = :a"), {{"a", ano}});
        auto listagens = [&] {
            GerarDemonstrativoCategoriaEconomica(m.banco, QStringLiteral("103"), ano, kModoProposta, v.cpfOperador);
            PedidoEmissaoLOA pedido;
            pedido.anoLOA = ano;
            pedido.competencia = v.competencia;
            pedido.operador = v.cpfOperador;
            gerarRelatorioLOA(m.banco, QStringLiteral("107"), pedido);
            GerarDemonstrativoOrgaoFuncaoPrograma(m.banco, QStringLiteral("108"), ano, kModoProposta, v.cpfOperador);
            GerarDemonstrativoOrgaoFuncao(m.banco, QStringLiteral("110"), ano, kModoProposta, v.cpfOperador);
        };
        arquivos(); // statements prepared and pages read once
        QElapsedTimer r;
        r.start();
        arquivos();
        const double msArquivos = ms(r);
        listagens();
        r.restart();
        listagens();
        const double msListagens = ms(r);
        m.banco.execute(QStringLiteral("update TBNOTAS set ANOLOA = :a"), {{"a", anoLoaAntes}});
        m.linha(QStringLiteral("seis arquivos / listagens da LOA"), msArquivos, msListagens);
    }};

} // namespace

} // namespace tavrin::bench
