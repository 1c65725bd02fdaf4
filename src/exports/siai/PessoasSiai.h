#pragma once
// The people file PES_ of SIAI annex 14 (2018 and 2019 editions): the
// entity, its manager, the installation's fixed persons, the ordering
// officers of the managing unit's organs and every creditor, each with the
// CPF or CNPJ annex 14 names them by. Every record is 418 characters.
//
//   escreverPessoasSiai(pasta + "/PES_202003.TXT", valores, lerPessoasSiai(banco, valores, 2019));
#include "core/RecordLayout.h"
#include "db/Database.h"
#include "exports/siai/ValoresSiai.h"

#include <QString>
#include <utility>
#include <vector>

namespace tavrin {

inline const QString kMsgPessoasSemCpfGestor =
    QStringLiteral("O CPF do gestor não está informado em Tabelas → \"Informações da Unidade Gestora\": o arquivo "
                   "de pessoas (PES_) o leva. Nenhum arquivo foi gerado.");

// The people file's header: the period once.
// clang-format off
inline const RecordLayout kCabecalhoPES{QStringLiteral("SIAI PES_ cabeçalho"), 418, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   5, Kind::Text,   constant(QStringLiteral("0PES_"))},
    {QStringLiteral("Periodo"),                    6,   6, Kind::Number, column(QStringLiteral("PERIODO"))},
    {QStringLiteral("TipoArquivo"),               12,   1, Kind::Text,   column(QStringLiteral("TIPOARQUIVO"))},
    {QStringLiteral("DataGeracao"),               13,  10, Kind::Date,   column(QStringLiteral("DATA")), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("HoraGeracao"),               23,   8, Kind::Time,   column(QStringLiteral("HORA")), QStringLiteral("HH:mm:ss")},
    {QStringLiteral("CodigoUnidade"),             31,   4, Kind::Code,   column(QStringLiteral("UNIDADE"))},
    {QStringLiteral("NomeEntidade"),              35, 100, Kind::Text,   column(QStringLiteral("ENTIDADE"))},
    {QStringLiteral("Brancos"),                  135, 274, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                409,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

// A person: a CPF is its eleven digits and three blanks.
// clang-format off
inline const RecordLayout kRegistroPessoaPES{QStringLiteral("SIAI PES_ registro 1"), 418, {
    // field                                     start width kind         source
    {QStringLiteral("TipoRegistro"),               1,   1, Kind::Text,   constant(QStringLiteral("1"))},
    {QStringLiteral("TipoPessoa"),                 2,   1, Kind::Code,   column(QStringLiteral("TIPO"))},
    {QStringLiteral("Documento"),                  3,  14, Kind::Code,   column(QStringLiteral("DOCUMENTO"))},
    {QStringLiteral("Nome"),                      17, 100, Kind::Text,   column(QStringLiteral("NOME"))},
    {QStringLiteral("Ordenador"),                117,   1, Kind::Code,   column(QStringLiteral("ORDENADOR"))},
    {QStringLiteral("Brancos"),                  118, 291, Kind::Text,   constant({})},
    {QStringLiteral("Sequencia"),                409,  10, Kind::Number, column(QStringLiteral("SEQUENCIA"))},
}};
// clang-format on

struct PessoaSiai {
    QString tipo;      // "0" a person (CPF), "1" a legal entity (CNPJ)
    QString documento; // the CPF's eleven digits, or the CNPJ
    QString nome;
    bool ordenador = false; // the manager and the ordering officers
};

// The lines "a;b" of a text file of the Config folder, blank lines and
// lines beginning with '#' left out; empty when the file is missing.
std::vector<std::pair<QString, QString>> lerTabelaConfiguracaoSiai(const QString& caminho);

// The installation's fixed persons of the edition's people file
// (siai-pessoas-2019.txt or siai-pessoas-2018.txt, "CPF;name" a line).
std::vector<PessoaSiai> lerPessoasFixasSiai(const QString& pastaConfiguracao, int edicao);

// Every person of the file, in the file's order.
std::vector<PessoaSiai> lerPessoasSiai(db::Database& banco, const ValoresSiai& v, int edicao);

void escreverPessoasSiai(const QString& arquivo, const ValoresSiai& v, const std::vector<PessoaSiai>& pessoas);

} // namespace tavrin
