#pragma once
// The year a benchmark measures: a copy of a year already generated
// (--banco), or a new year (2021, or --ano) of the generator's large preset,
// a part of it with --divisor, seeded with --semente. The copy is writable by its owner
// only, as the engine wants its files.
#include "GeradorAno.h"
#include "Medicao.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "shell/CriacaoBancoAno.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace tavrin::bench {

inline QList<QCommandLineOption> opcoesAnoMedido()
{
    return {
        {QStringLiteral("banco"), QStringLiteral("Banco de um ano já gerado (copiado antes)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("divisor"), QStringLiteral("Parte do ano grande a gerar (1: o ano inteiro)."),
         QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("semente"), QStringLiteral("Semente do gerador."), QStringLiteral("n"), QStringLiteral("1")},
        {QStringLiteral("ano"), QStringLiteral("Exercício do ano gerado."), QStringLiteral("aaaa"),
         QStringLiteral("2021")},
    };
}

// Reads the command line of a benchmark over one measured year: its
// description, the help, the year's options and the benchmark's own.
inline void lerOpcoesAnoMedido(QCommandLineParser& opcoes, const QCoreApplication& app, const QString& descricao,
                               const QList<QCommandLineOption>& proprias = {})
{
    opcoes.setApplicationDescription(descricao);
    opcoes.addHelpOption();
    opcoes.addOptions(opcoesAnoMedido());
    opcoes.addOptions(proprias);
    opcoes.process(app);
}

// Opens `destino` as the year of the options, printing how long the
// generation took. Without a revenue edition chosen, the program's default,
// the one the generated year's codes and forecasts carry.
inline void abrirAnoMedido(db::Database& banco, const QString& destino, const QCommandLineParser& opcoes)
{
    if (ctx().VersaoReceita.isEmpty())
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    if (const QString origem = opcoes.value(QStringLiteral("banco")); !origem.isEmpty()) {
        if (!QFile::copy(origem, destino))
            throw std::runtime_error("cannot copy " + origem.toStdString());
        QFile(destino).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        banco.connect(destino);
        return;
    }
    const int ano = opcoes.value(QStringLiteral("ano")).toInt();
    CriarBancoAno(banco, destino, ano);
    gerador::ParametrosGeracao p =
        gerador::ParametrosGeracao::grande(opcoes.value(QStringLiteral("semente")).toULongLong());
    p.ano = ano;
    p.movimentos /= std::max(1, opcoes.value(QStringLiteral("divisor")).toInt());
    QElapsedTimer r;
    r.start();
    const gerador::ResumoGeracao g = gerador::gerarAno(banco, p);
    escrever(QStringLiteral("Ano gerado: %1 movimentos em %2 s\n").arg(g.movimentos).arg(ms(r) / 1000, 0, 'f', 1));
}

// The managing units of the year's journal, each code alone and the same as
// the unit dialog's SQL list (" '201001' , '201003' ").
struct UnidadesDiario {
    QStringList codigos;
    QString lista;
};
inline UnidadesDiario unidadesDoDiario(db::Database& banco)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select distinct UND_GESTORA from TBLANCONTABIL where UND_GESTORA is not null"));
    q.open();
    UnidadesDiario u;
    QStringList citados;
    for (; !q.eof(); q.next()) {
        u.codigos << q.field(0).asString();
        citados << u'\'' + q.field(0).asString() + u'\'';
    }
    u.lista = u' ' + citados.join(QStringLiteral(" , ")) + u' ';
    return u;
}

} // namespace tavrin::bench
