// The interchange export of December with the incorporation option (every
// row of the year) beside the same selects read alone through the raw
// client: rows written per second and the ratio to the plain read.
#include "ClienteCru.h"
#include "db/Value.h"
#include "exports/MedidasExportacao.h"
#include "interchange/ExportacaoIntercambio.h"

#include <QDir>
#include <QFile>

namespace tavrin::bench {

namespace {

QString literal(const db::Value& v)
{
    if (v.type() == db::Value::Type::Date)
        return u'\'' + v.asDate().toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
    if (v.type() == db::Value::Type::Integer)
        return v.asString();
    return u'\'' + v.asString().replace(u'\'', QStringLiteral("''")) + u'\'';
}

const RegistroMedida kIntercambio{
    "Intercâmbio", [](MedidaExportacao& m) {
        std::vector<std::string> selects;
        intercambio::SaidaExportacao saida;
        saida.linha = [](const QString&) {};
        saida.consulta = [&selects](const QString& sql, const db::Params& params) {
            std::vector<std::pair<QString, QString>> valores;
            for (const auto& [nome, valor] : params)
                valores.emplace_back(u':' + nome, literal(valor));
            selects.push_back(comValores(sql, valores));
        };
        QElapsedTimer t;
        t.start();
        intercambio::exportarCompetencia(m.banco, {m.pasta, QStringLiteral("122021"), QStringLiteral("201001"), true},
                                         saida);
        const double msTrabalho = ms(t);
        qint64 linhas = 0;
        for (const QString& nome : QDir(m.pasta).entryList({QStringLiteral("201001*122021.txt")}, QDir::Files)) {
            QFile f(QDir(m.pasta).filePath(nome));
            f.open(QIODevice::ReadOnly);
            linhas += f.readAll().count('\n');
        }
        const double msPiso = piso(m.caminhoBanco, selects);
        m.linha(QStringLiteral("Intercâmbio 12/2021 incorporação"), msTrabalho, msPiso,
                QStringLiteral("%1 linhas, %2 linhas/s, piso %3 linhas/s")
                    .arg(linhas)
                    .arg(msTrabalho > 0 ? double(linhas) * 1000 / msTrabalho : 0, 0, 'f', 0)
                    .arg(msPiso > 0 ? double(linhas) * 1000 / msPiso : 0, 0, 'f', 0));
    }};

} // namespace

} // namespace tavrin::bench
