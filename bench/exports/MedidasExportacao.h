#pragma once
// The measures of the export benchmark: each file family adds its own in a
// file of this folder, registered by a static object, and the program runs
// them in order of registration on one measured year, printing each file's
// time beside its floor (the same rows read alone through the raw client).
//
//   static const RegistroMedida r{"SIAI A14_", [](MedidaExportacao& m) { ... m.linha(...); }};
#include "ClienteCru.h"
#include "Medicao.h"
#include "db/Database.h"

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tavrin::bench {

struct MedidaExportacao {
    db::Database& banco;
    QString caminhoBanco; // the year's file, for the raw client's floor
    QString pasta;        // where the files are written

    // One line: the work's time beside its floor, and the ratio.
    void linha(const QString& nome, double msTrabalho, double msPiso, const QString& extra = {}) const
    {
        escrever(QStringLiteral("%1  %2 ms  piso %3 ms  razão %4x%5\n")
                     .arg(nome, -34)
                     .arg(msTrabalho, 9, 'f', 0)
                     .arg(msPiso, 9, 'f', 0)
                     .arg(msPiso > 0 ? msTrabalho / msPiso : 0, 5, 'f', 2)
                     .arg(extra.isEmpty() ? QString() : QStringLiteral("  ") + extra));
    }
};

// A run beside its own statements: run once (statements prepared and pages
// read once), then again, timed and recorded; the floor is every statement
// of that second run, with its values, through the raw client in one
// transaction rolled back.
struct RodadaMedida {
    double ms = 0;
    PisoCru piso;
    std::size_t sentencas = 0;

    // "N sentenças, M linhas" for the measure's line.
    QString resumo() const { return QStringLiteral("%1 sentenças, %2 linhas").arg(sentencas).arg(piso.linhas); }
};
inline RodadaMedida medirRodada(const MedidaExportacao& m, const std::function<void()>& rodar)
{
    rodar();
    RodadaMedida r;
    SentencasGravadas gravadas(m.banco, true);
    QElapsedTimer t;
    t.start();
    rodar();
    r.ms = bench::ms(t);
    gravadas.parar();
    r.sentencas = gravadas.sentencas().size();
    r.piso = pisoCruEscrita(m.caminhoBanco, gravadas.sentencas());
    return r;
}

// A select with its markers written in as literals (the raw client binds nothing).
inline std::string comValores(QString sql, const std::vector<std::pair<QString, QString>>& valores)
{
    for (const auto& [marcador, valor] : valores)
        sql.replace(marcador, valor);
    return sql.toStdString();
}

// The managing unit with the most treasury movements on its accounts.
inline QString unidadeComMaisMovimentos(db::Database& banco)
{
    return banco
        .value(QStringLiteral("select first 1 o.UND_GESTORA from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA "
                              "join TBORGAO o on o.GRUPO_CONT = p.GRUPO_CONTA group by 1 order by count(*) desc"))
        .asString();
}

struct Medida {
    QString nome;
    std::function<void(MedidaExportacao&)> executar;
};

inline std::vector<Medida>& medidasExportacao()
{
    static std::vector<Medida> m;
    return m;
}

struct RegistroMedida {
    RegistroMedida(const char* nome, std::function<void(MedidaExportacao&)> executar)
    {
        medidasExportacao().push_back({QString::fromUtf8(nome), std::move(executar)});
    }
};

} // namespace tavrin::bench
