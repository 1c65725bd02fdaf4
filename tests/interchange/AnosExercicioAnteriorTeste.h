#pragma once
// The two years the previous-exercise imports work on: the generator's small
// 2021 with its journal and an active source on the converter account
// (0206), and the 2022 the opening of the next exercise makes from it, each
// made once per test program and copied under `pastaDados` + "2021/" and
// "2022/".
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/AberturaExercicio.h"
#include "interchange/RelacionamentoContas.h"
#include "shell/Acesso.h"
#include "shell/Bancos.h"
#include "shell/Senha.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace tavrin::test {

inline void abrirAno2021ComDiario(db::Database& anterior, const QString& caminho)
{
    abrirBancoGuardado(anterior, caminho, QStringLiteral("exercicio-anterior/2021/diario/conversor"), [&] {
        abrirAnoGerado(anterior, caminho, gerador::ParametrosGeracao::pequeno(1));
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const ResultadoGeracao r =
            gerarLancamentosContabeis(anterior, ModoGeracao::AteCompetencia, Competencia(12, 2021));
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        anterior.execute(QStringLiteral("update or insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) values "
                                        "(206, '001', 'S') matching (PCONTAS, TPPAGO)"));
    });
}

// `anterior` on 2021 and `atual` on 2022, both connected.
inline void abrirAnosExercicioAnterior(db::Database& anterior, db::Database& atual, const QString& pastaDados)
{
    const QString pasta2021 = pastaDados + QStringLiteral("2021/");
    const QString caminho2022 = pastaDados + QStringLiteral("2022/DBKVEL.FDB");
    QDir().mkpath(pasta2021);
    QDir().mkpath(pastaDados + QStringLiteral("2022"));
    abrirBancoGuardado(atual, caminho2022, QStringLiteral("exercicio-anterior/2022"), [&] {
        abrirAno2021ComDiario(anterior, pasta2021 + QStringLiteral("DBKVEL.FDB"));
        anterior.disconnect();
        ParametrosAbertura p;
        p.pastaExercicio = pasta2021;
        p.anoAtual = 2021;
        const ResultadoAbertura r = habilitarExercicioSeguinte(p);
        ASSERT_TRUE(r.ok) << r.mensagem.toStdString();
        atual.connect(caminho2022);
    });
    if (!anterior.connected())
        abrirAno2021ComDiario(anterior, pasta2021 + QStringLiteral("DBKVEL.FDB"));
}

// Code -> amount of a two-column query, amounts of zero left out.
inline std::map<QString, Currency> valoresPorChave(db::Database& banco, const QString& sql)
{
    std::map<QString, Currency> r;
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        if (!q.field(1).asCurrency().isZero())
            r[q.field(0).asString()] += q.field(1).asCurrency();
    return r;
}

// Debits less credits of each account of classes 1 and 2 in the journal's
// lines `onde`, by `chave` (the PCASP account, or it and the entity's
// account), the accounts at zero left out.
inline std::map<QString, Currency> saldosClasses12(db::Database& banco, const QString& chave, const QString& onde)
{
    std::map<QString, Currency> r;
    for (const auto& [conta, saldo] :
         valoresPorChave(banco, QStringLiteral("select %1, sum(iif(DC = 1, VALOR, -VALOR)) from TBLANCONTABIL where "
                                               "substring(CONTABIL from 1 for 1) in ('1', '2') and %2 group by 1")
                                    .arg(chave, onde)))
        if (saldo != Currency())
            r[conta] = saldo;
    return r;
}

// One line per key, "key amount", for a readable difference.
inline std::string textoValores(const std::map<QString, Currency>& valores)
{
    QStringList r;
    for (const auto& [chave, valor] : valores)
        r << chave + u' ' + valor.format();
    return r.join(u'\n').toStdString();
}

// The relation the relation grid proposes: each account of the kind in
// `anterior` with the one of `atual` of the same code and description.
inline std::vector<ParContas> paresPropostos(db::Database& anterior, db::Database& atual, TipoRelacionamento tipo)
{
    std::vector<ParContas> pares;
    const auto atuais = contasRelacionaveis(atual, tipo);
    for (const ContaRelacionavel& c : contasRelacionaveis(anterior, tipo)) {
        const QString codigo = codigoRelacionadoAutomatico(c, atuais);
        if (!codigo.isEmpty())
            pares.push_back({QString::number(c.codigo).rightJustified(5, u'0'), codigo});
    }
    return pares;
}

inline const QString kCpfOperadorExercicios = QStringLiteral("52998224725");

// The access database in `pasta`, left connected: units `unidades` ("UNIDADE
// n", folder `pasta` + `prefixo` + two digits + "/"), each enabled for
// 2022, and the administrator ANA (password "s3nha") enabled for `doOperador`.
inline void criarAcessoExercicios(const QString& pasta, const QString& prefixo, const QList<int>& unidades,
                                  const QList<int>& doOperador)
{
    ModuloAcesso::criarBanco(BancoAcesso(), pasta + QStringLiteral("DBACESSO.FDB"));
    db::Database& b = BancoAcesso();
    b.execute(QStringLiteral("insert into OPERACAO (USUARIO, ACESSO, CPF, NOME, PERMISSAO, SENHA, SENHA_HASH) values "
                             "('ANAS', 1, :cpf, 'ANA', 1, '', :hash)"),
              {{"cpf", kCpfOperadorExercicios}, {"hash", GerarHashSenha(QStringLiteral("s3nha"))}});
    for (int id : unidades) {
        b.execute(QStringLiteral("insert into ACESSO (ID, CODIGO, PREFEITURA, CAMINHO, MUNICIPIO, ESTADO) values "
                                 "(:id, :cod, :pref, :cam, 'SOUSA', 'PARAÍBA')"),
                  {{"id", id},
                   {"cod", IdDuasCasas(id)},
                   {"pref", QStringLiteral("UNIDADE %1").arg(id)},
                   {"cam", pasta + prefixo + IdDuasCasas(id) + u'/'}});
        b.execute(QStringLiteral("insert into ACESSOANO (ANO, ID_ENTIDADE) values ('2022', :id)"), {{"id", id}});
    }
    for (int id : doOperador)
        b.execute(QStringLiteral("insert into ACESSO_OPERADOR (ENTIDADE, CPF_OPERADOR) values (:id, :cpf)"),
                  {{"id", id}, {"cpf", kCpfOperadorExercicios}});
}

} // namespace tavrin::test
