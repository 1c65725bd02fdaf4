// The GED set of December and the MANAD file of the year of the managing
// unit with the most movements, each beside its selects read alone through
// the raw client.
#include "ClienteCru.h"
#include "core/Competencia.h"
#include "exports/MedidasExportacao.h"
#include "exports/governo/GeradorGed.h"
#include "exports/governo/GeradorManad.h"

namespace tavrin::bench {

namespace {

const RegistroMedida kGedManad{
    "GED e MANAD", [](MedidaExportacao& m) {
        const QString ug = unidadeComMaisMovimentos(m.banco);
        const std::vector<std::pair<QString, QString>> valores{
            {QStringLiteral(":ug"), u'\'' + ug + u'\''},   {QStringLiteral(":mmaa"), QStringLiteral("'122021'")},
            {QStringLiteral(":tpl"), QStringLiteral("1")}, {QStringLiteral(":vr"), QStringLiteral("2")},
            {QStringLiteral(":vf"), QStringLiteral("2")},  {QStringLiteral(":ano"), QStringLiteral("'2021'")}};
        OpcoesGed g;
        g.competencia = Competencia(12, 2021);
        g.undGestora = ug;
        g.pasta = m.pasta;
        QElapsedTimer t;
        t.start();
        const QStringList arquivos = GeradorGed(m.banco).gerar(g);
        const double msGed = ms(t);
        std::vector<std::string> ged;
        for (const QString& sql : consultasGed())
            ged.push_back(comValores(sql, valores));
        m.linha(QStringLiteral("GED 12/2021"), msGed, piso(m.caminhoBanco, ged),
                QStringLiteral("%1 arquivos").arg(arquivos.size()));

        OpcoesManad o;
        o.anoExercicio = QStringLiteral("2021");
        o.undGestora = ug;
        o.pasta = m.pasta;
        o.nome = QStringLiteral("RESPONSAVEL");
        o.cargo = QStringLiteral("CONTADOR");
        o.cpf = QStringLiteral("52998224725");
        o.telefone = QStringLiteral("8332221234");
        o.codigoSecretaria = QStringLiteral("01010");
        t.restart();
        const ResultadoManad r = GeradorManad(m.banco).gerar(o);
        const double msManad = ms(t);
        std::vector<std::string> manad;
        for (const QString& sql : consultasManad())
            manad.push_back(comValores(sql, valores));
        m.linha(QStringLiteral("MANAD 2021"), msManad, piso(m.caminhoBanco, manad),
                r.gerado() ? QStringLiteral("%1 linhas").arg(r.contagem.total) : r.mensagem().left(60));
    }};

} // namespace

} // namespace tavrin::bench
