#include "exports/siai/PessoasSiai.h"

#include "core/ArquivoTexto.h"
#include "db/Query.h"
#include "exports/siai/MolduraSiai.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace tavrin {

namespace {

const QString kSqlEntidadePES = QStringLiteral(R"(
select CNPJ, RAZSOC, GESTOR, CPF_GESTOR from TBEMPRESA where UND_GESTORA = :unidade)");

// In the order the database keeps them, as the court has always received them.
const QString kSqlOrdenadoresPES = QStringLiteral(R"(
select CODIGO, CPF, RESPONSAVEL from TBORGAO where ORDENADOR = 'S' and UND_GESTORA = :unidade)");

const QString kSqlCredoresPES = QStringLiteral(R"(
select CPFCNPJ, NOME, TIPOCREDOR from TBFORNEC order by CPFCNPJ)");

const MolduraAnexoSiai kMolduraPES{QStringLiteral("PES_"), 0, QStringLiteral("9"), 407};

// A CPF is written as its eleven digits and three blanks (the field's width).
PessoaSiai pessoaFisica(const QString& cpf, const QString& nome, bool ordenador)
{
    return {QStringLiteral("0"), cpf.trimmed(), nome.trimmed(), ordenador};
}

} // namespace

std::vector<std::pair<QString, QString>> lerTabelaConfiguracaoSiai(const QString& caminho)
{
    std::vector<std::pair<QString, QString>> t;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return t;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString linha = in.readLine().trimmed();
        if (linha.isEmpty() || linha.startsWith(u'#'))
            continue;
        const qsizetype i = linha.indexOf(u';');
        t.emplace_back(linha.left(i).trimmed(), i < 0 ? QString() : linha.mid(i + 1).trimmed());
    }
    return t;
}

std::vector<PessoaSiai> lerPessoasFixasSiai(const QString& pastaConfiguracao, int edicao)
{
    std::vector<PessoaSiai> p;
    for (const auto& [cpf, nome] :
         lerTabelaConfiguracaoSiai(QDir(pastaConfiguracao).filePath(QStringLiteral("siai-pessoas-%1.txt").arg(edicao))))
        p.push_back(pessoaFisica(cpf, nome, false));
    return p;
}

std::vector<PessoaSiai> lerPessoasSiai(db::Database& banco, const ValoresSiai& v, int edicao)
{
    const db::Params unidade{{QStringLiteral("unidade"), v.unidadeGestora}};
    std::vector<PessoaSiai> p;
    {
        db::Query q(banco);
        q.setSql(kSqlEntidadePES);
        q.bind(unidade);
        q.open();
        // The manager is a person of the file: without the CPF the record
        // would name nobody.
        if (q.eof() || q.field(3).asString().trimmed().isEmpty())
            throw FalhaArquivo(kMsgPessoasSemCpfGestor);
        p.push_back({QStringLiteral("1"), q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), false});
        p.push_back(pessoaFisica(q.field(3).asString(), q.field(2).asString(), true));
    }
    for (PessoaSiai& f : lerPessoasFixasSiai(v.pastaConfiguracao, edicao))
        p.push_back(std::move(f));
    QStringList orgaos;
    {
        db::Query q(banco);
        q.setSql(kSqlOrdenadoresPES);
        q.bind(unidade);
        q.open();
        for (; !q.eof(); q.next()) {
            orgaos << q.field(0).asString().trimmed();
            p.push_back(pessoaFisica(q.field(1).asString(), q.field(2).asString(), true));
        }
    }
    db::Query q(banco);
    q.setSql(kSqlCredoresPES);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString doc = q.field(0).asString().trimmed();
        // A creditor registered under an ordering organ's code is that organ.
        if (orgaos.contains(doc))
            continue;
        if (q.field(2).asString().trimmed() == QStringLiteral("1"))
            p.push_back(pessoaFisica(doc.mid(3, 11), q.field(1).asString(), false));
        else
            p.push_back({QStringLiteral("1"), doc, q.field(1).asString().trimmed(), false});
    }
    return p;
}

void escreverPessoasSiai(const QString& arquivo, const ValoresSiai& v, const std::vector<PessoaSiai>& pessoas)
{
    ArquivoAnexoSiai a(arquivo, kMolduraPES, v.cabecalho(), kCabecalhoPES);
    for (const PessoaSiai& p : pessoas)
        a.escrever(kRegistroPessoaPES, MapaValores{
                                           {QStringLiteral("TIPO"), p.tipo},
                                           {QStringLiteral("DOCUMENTO"), p.documento},
                                           {QStringLiteral("NOME"), p.nome},
                                           {QStringLiteral("ORDENADOR"), QString(p.ordenador ? u'1' : u'0')},
                                       });
    a.concluir();
}

} // namespace tavrin
