// The six files of "XML (PPA/LOA)" on the measured year (loa.xml, ppa.xml,
// ldo.xml and the three additional-credit files; loa.xml rebuilds the
// budget listings "103", "107", "108" and "110") beside every statement they
// sent, run again through the raw client.
#include "exports/MedidasExportacao.h"
#include "exports/ValoresBenchSiai.h"
#include "exports/siai/RemessasXML_2020.h"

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
        const RodadaMedida r = medirRodada(m, arquivos);
        m.banco.execute(QStringLiteral("update TBNOTAS set ANOLOA = :a"), {{"a", anoLoaAntes}});
        m.linha(QStringLiteral("seis arquivos (loa, ppa, ldo, créditos)"), r.ms, r.piso.ms, r.resumo());
    }};

} // namespace

} // namespace tavrin::bench
